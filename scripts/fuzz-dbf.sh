#!/usr/bin/env bash
# Builds the DBF reader's fuzz target with clang and runs it for a while
# (default 300 seconds; FUZZ_SECONDS overrides). Not part of CI.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_TO_RUN="${FUZZ_SECONDS:-300}"
bash "$ROOT/scripts/install-deps.sh" --fuzz
cmake -S "$ROOT/tools/dbf/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j4
if [ ! -x "$BUILD/fuzz_dbf" ]; then
  echo "the compiler does not accept -fsanitize=fuzzer; no fuzz target" >&2
  exit 1
fi
"$BUILD/fuzz_dbf_seeds" "$BUILD/seeds"
mkdir -p "$BUILD/corpus"
"$BUILD/fuzz_dbf" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 "$BUILD/corpus" "$BUILD/seeds"
