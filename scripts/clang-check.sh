#!/usr/bin/env bash
# Checks that clang accepts every unit of the programs, plug-ins, tools,
# benchmarks and fuzz targets (scripts/fuzz.sh builds the fuzz targets, which
# link the core, with clang): clang++ -fsyntax-only over the entries of the
# build's compile_commands.json, test programs aside. GCC's precompiled header
# cannot be read by clang; its header text is included instead, so each unit
# sees what it sees under GCC. Fails naming each unit clang refuses, with its
# errors. Usage: scripts/clang-check.sh [jobs]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CORVINA_BUILD_DIR:-$ROOT/build}"
DB="$BUILD/compile_commands.json"
CLANGXX="${CLANGXX:-clang++}"
JOBS="${1:-$(nproc)}"

if ! command -v "$CLANGXX" >/dev/null; then
  echo "clang-check: $CLANGXX not found (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi
if [ ! -f "$DB" ]; then
  echo "clang-check: $DB missing: build first (scripts/build.sh)" >&2
  exit 1
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/jobs" "$WORK/pch"

# CMake writes one field per line: "directory", "command", then "file".
n=0
dir="" cmd=""
while IFS= read -r line; do
  case "$line" in
    *'"directory": "'*) dir="${line#*\"directory\": \"}"; dir="${dir%\",}" ;;
    *'"command": "'*) cmd="${line#*\"command\": \"}"; cmd="${cmd%\",}" ;;
    *'"file": "'*)
      file="${line#*\"file\": \"}"; file="${file%\"*}"
      case "$file" in *cmake_pch.hxx.cxx) continue ;; esac
      # The JSON string's escapes: \\ and \".
      cmd="${cmd//\\\\/$'\001'}"
      cmd="${cmd//\\\"/\"}"
      cmd="${cmd//$'\001'/\\}"
      [[ "$cmd" =~ \ -o\ ([^ ]+) ]] || continue
      out="${BASH_REMATCH[1]}"
      case "$out" in
        tests/fuzz/*) ;;
        tests/*) continue ;;
      esac
      n=$((n + 1))
      # The precompiled header's text, from a folder without GCC's .gch beside it.
      if [[ "$cmd" =~ -include\ ([^ ]*cmake_pch\.hxx) ]]; then
        pch="${BASH_REMATCH[1]}"
        copy="$WORK/pch/$(printf '%s' "$pch" | md5sum | cut -c1-16).hxx"
        [ -f "$copy" ] || cp "$pch" "$copy"
        cmd="${cmd//"-include $pch"/"-include $copy"}"
      fi
      cmd="$CLANGXX ${cmd#* }"
      cmd="${cmd// -Winvalid-pch/}"
      cmd="${cmd/ -o $out/}"
      cmd="${cmd/ -c / }"
      printf 'cd %q && %s -fsyntax-only -w -fno-color-diagnostics\n' "$dir" "$cmd" > "$WORK/jobs/$n.sh"
      printf '%s\n' "$file" > "$WORK/jobs/$n.file"
      ;;
  esac
done < "$DB"

if [ "$n" -lt 100 ]; then
  echo "clang-check: only $n units found in $DB" >&2
  exit 1
fi

export WORK
seq 1 "$n" | xargs -P "$JOBS" -I{} bash -c \
  'bash "$WORK/jobs/{}.sh" > "$WORK/jobs/{}.log" 2>&1 || touch "$WORK/jobs/{}.failed"'

failed=0
for f in "$WORK"/jobs/*.failed; do
  [ -e "$f" ] || continue
  i="$(basename "$f" .failed)"
  failed=$((failed + 1))
  echo "=== clang refuses $(cat "$WORK/jobs/$i.file"):"
  grep -E 'error:' "$WORK/jobs/$i.log" | head -20 || head -20 "$WORK/jobs/$i.log"
done
if [ "$failed" -gt 0 ]; then
  echo "clang-check: $failed of $n units refused" >&2
  exit 1
fi
echo "clang-check: $n units accepted"
