#!/usr/bin/env bash
# Runs the fuzz targets (built with clang and -fsanitize=fuzzer) over copies of
# their seed folders: scripts/fuzz.sh [target|all] [minutes]. Not run in CI; the
# seeds and reproducers are replayed by the normal test suite.
# scripts/fuzz.sh --list prints the targets, one a line, and builds nothing.
#   CORVINA_FUZZ_BUILD_DIR  the clang build (default build-fuzz, configured once
#                           with the core instrumented and the sanitizers on)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CORVINA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
# "all" is every target of CORVINA_FUZZ_TARGETS in tests/fuzz/CMakeLists.txt
# (its set() and list(APPEND) lines), so a new target is never left out.
mapfile -t TARGETS < <(sed -n -E \
  's/^[[:space:]]*(set\(|list\(APPEND[[:space:]]+)CORVINA_FUZZ_TARGETS[[:space:]]+([^)]*)\).*/\2/p' \
  "$ROOT/tests/fuzz/CMakeLists.txt" | tr -s ' \t' '\n' | sed '/^$/d')
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${TARGETS[@]}"
  exit 0
fi
[ $# -ge 1 ] && [ "$1" != all ] && TARGETS=("$1")
MINUTES="${2:-10}"
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVINA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link ${CORVINA_CMAKE_ARGS:-}
fi
cmake --build "$BUILD" -j4 --target "${TARGETS[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$ROOT/tests/fuzz/lsan.supp
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/fuzz-corpus/$t"
  mkdir -p "$corpus" "$BUILD/fuzz-crashes/$t"
  cp -n "$ROOT/tests/fuzz/seeds/$t/"* "$corpus/"
  # DBF images with many fields are longer than libFuzzer's default bound.
  maxlen=(); [ "$t" = dbf ] && maxlen=(-max_len=65536)
  echo "== $t: $MINUTES min"
  "$BUILD/tests/fuzz/fuzz_$t" "$corpus" \
    -max_total_time=$((MINUTES * 60)) "${maxlen[@]}" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$BUILD/fuzz-crashes/$t/" -print_final_stats=1
done
