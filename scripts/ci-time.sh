#!/usr/bin/env bash
# Times what CI does on a clean clone of the current commit: the install step
# apart, then the build and the whole test run, first with an empty ccache and
# then, in a second clean clone in another folder, with the cache the first
# run filled. Prints one table row per measurement and the warm run's hit rate.
#
#   scripts/ci-time.sh            both cache states on all cores
#   scripts/ci-time.sh 2          the same, held to two cores (taskset)
#   scripts/ci-time.sh all 2      all cores, then two
#
# Run it on an idle machine: other builds skew every figure.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/ci-time.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
CORE_SETS=("$@")
[ ${#CORE_SETS[@]} -eq 0 ] && CORE_SETS=(all)

# Runs a step, prints its seconds; a failing step shows the log's end and stops.
seconds_of() {
  local t0=$SECONDS
  if ! "$@" >>"$WORK/log" 2>&1; then
    tail -n 40 "$WORK/log" >&2; echo "failed: $*" >&2; exit 1
  fi
  echo $((SECONDS - t0))
}

pin() {
  local cores="$1"; shift
  if [ "$cores" = all ]; then "$@"; else taskset -c "0-$((cores - 1))" "$@"; fi
}

fmt() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

# One clean clone, timed: install step, build, tests.
run_once() {
  local cores="$1" cache="$2" label="$3" clone="$WORK/clone-$RANDOM"
  git clone -q --no-hardlinks "$ROOT" "$clone"
  local install build tests
  install=$(seconds_of pin "$cores" bash "$clone/scripts/install-deps.sh")
  build=$(CCACHE_DIR="$cache" seconds_of pin "$cores" bash "$clone/scripts/build.sh")
  tests=$(cd "$clone/build" && QT_QPA_PLATFORM=offscreen \
          seconds_of pin "$cores" ctest --output-on-failure -j"$(pin "$cores" nproc)")
  printf '| %s | %s cores | %s | %s | %s | %s |\n' "$label" \
    "$([ "$cores" = all ] && nproc || echo "$cores")" \
    "$(fmt "$install")" "$(fmt "$build")" "$(fmt "$tests")" "$(fmt $((build + tests)))"
  rm -rf "$clone"
}

command -v ccache >/dev/null || echo "ccache not found: both runs compile everything" >&2
echo "| cache | cores | install step | build | tests | build + tests |"
echo "|---|---|---|---|---|---|"
for cores in "${CORE_SETS[@]}"; do
  cache="$WORK/ccache-$cores"
  mkdir -p "$cache"
  run_once "$cores" "$cache" cold
  CCACHE_DIR="$cache" ccache -z >/dev/null 2>&1 || true
  run_once "$cores" "$cache" warm
  if command -v ccache >/dev/null; then
    echo "warm run, $cores cores: $(CCACHE_DIR="$cache" ccache -s 2>/dev/null | grep -m1 -E '^ *Hits:' | sed 's/^ *//')"
  fi
done
