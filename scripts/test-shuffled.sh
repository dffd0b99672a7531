#!/usr/bin/env bash
# Runs each label's test program whole, its tests in a shuffled order, all
# programs at once: a test that relies on what an earlier test of its
# program left (CTest runs every test in a process of its own) fails here.
# The seed is printed, so a failing order can be repeated:
#   CORVINA_TEST_SEED=<seed> bash scripts/test-shuffled.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CORVINA_BUILD_DIR:-$ROOT/build}"
SEED="${CORVINA_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
export QT_QPA_PLATFORM=offscreen
LOGS="$(mktemp -d)"
echo "Test programs run whole, shuffled with --gtest_random_seed=$SEED (logs in $LOGS)"
status=0
pids=()
programs=("$BUILD"/tests/tests_*)
for program in "${programs[@]}"; do
  "$program" --gtest_shuffle --gtest_random_seed="$SEED" > "$LOGS/$(basename "$program").log" 2>&1 &
  pids+=($!)
done
for i in "${!programs[@]}"; do
  if ! wait "${pids[$i]}"; then
    name="$(basename "${programs[$i]}")"
    echo "FAILED: $name (seed $SEED)"
    grep -E '^\[  FAILED  \]|Failure' "$LOGS/$name.log" | head -40 || true
    status=1
  fi
done
exit $status
