#!/usr/bin/env bash
# The layout check and clang-tidy, as CI runs them.
#
#   scripts/style.sh format          fail when a C++ file is not laid out as .clang-format says
#   scripts/style.sh format --fix    lay the files out
#   scripts/style.sh tidy [build] [base]
#                                    clang-tidy (.clang-tidy's checks) on the translation units
#                                    changed since the git revision base; without a base, on
#                                    every one. build holds compile_commands.json (build-test).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mode=${1:-}
shift || true

sources() { git ls-files -- '*.cpp' '*.h'; }

case "$mode" in
  format)
    if [ "${1:-}" = --fix ]; then
      sources | xargs clang-format -i
    else
      # --Werror turns every place that would move into a failure, named file:line.
      sources | xargs clang-format --dry-run --Werror
      echo "layout: every file as .clang-format lays it out"
    fi
    ;;
  tidy)
    build=${1:-build-test}
    base=${2:-}
    [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: build first" >&2; exit 2; }
    if [ -n "$base" ]; then
      # A changed header is checked through the translation units that bear its name.
      mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' | sed 's/\.h$/.cpp/' | sort -u)
    else
      mapfile -t changed < <(git ls-files -- '*.cpp')
    fi
    # Only files the build compiles: the fuzzers build with clang alone, and a header
    # without a translation unit of its name is checked through its includers.
    units=()
    for f in "${changed[@]}"; do
      grep -q "\"file\": \"$root/$f\"" "$build/compile_commands.json" && units+=("$root/$f")
    done
    if ((${#units[@]} == 0)); then
      echo "tidy: no translation unit changed"
      exit 0
    fi
    echo "tidy: ${#units[@]} translation units"
    # Our own headers are checked too; Qt's and the system's are not. Findings come on
    # standard output; the count of warnings it kept quiet about is left out.
    printf '%s\n' "${units[@]}" \
      | xargs -P"$(nproc 2>/dev/null || echo 2)" -n4 clang-tidy -p "$build" --quiet \
          --header-filter="^$root/(platform|measure|document|shell|metafile-helper|tests|bench|fuzz)/" \
          2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2 || true)
    echo "tidy: no findings"
    ;;
  *)
    echo "usage: $0 format [--fix] | tidy [build] [base]" >&2
    exit 2
    ;;
esac
