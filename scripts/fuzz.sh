#!/usr/bin/env bash
# Runs the fuzz targets (built with clang and -fsanitize=fuzzer) over copies of
# their seed folders: scripts/fuzz.sh [target] [minutes]. Not run in CI; the
# seeds and reproducers are replayed by the normal test suite.
#   CORVINA_FUZZ_BUILD_DIR  the clang build (default build-fuzz, configured once)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CORVINA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
TARGETS=(sqlscript repexpr reptemplate xmlreader codepage)
[ $# -ge 1 ] && [ "$1" != all ] && TARGETS=("$1")
MINUTES="${2:-10}"
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja ${CORVINA_CMAKE_ARGS:-}
fi
for t in "${TARGETS[@]}"; do
  cmake --build "$BUILD" -j4 --target "fuzz_$t"
  corpus="$BUILD/fuzz-corpus/$t"
  mkdir -p "$corpus" "$BUILD/fuzz-crashes/$t"
  cp -n "$ROOT/tests/fuzz/seeds/$t/"* "$corpus/"
  echo "== $t: $MINUTES min"
  QT_QPA_PLATFORM=offscreen "$BUILD/tests/fuzz/fuzz_$t" "$corpus" \
    -max_total_time=$((MINUTES * 60)) -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$BUILD/fuzz-crashes/$t/" -print_final_stats=1
done
