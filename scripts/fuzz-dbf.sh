#!/usr/bin/env bash
# Installs clang and runs the DBF reader's fuzz target through scripts/fuzz.sh
# for FUZZ_SECONDS (default 300, rounded up to whole minutes). Not part of CI.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh" --fuzz
exec bash "$ROOT/scripts/fuzz.sh" dbf $(((${FUZZ_SECONDS:-300} + 59) / 60))
