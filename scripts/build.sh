#!/usr/bin/env bash
# Configures (once) and builds the project into build/ (or $CORVINA_BUILD_DIR).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CORVINA_BUILD_DIR:-$ROOT/build}"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja ${CORVINA_CMAKE_ARGS:-}
fi
cmake --build "$BUILD" "$@"
