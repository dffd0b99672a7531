#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the main program on the
# embedded default database.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh" --target corvina_dist
BUILD="${CORVINA_BUILD_DIR:-$ROOT/build}"
exec "$BUILD/dist/Bin/Corvina" "$@"
