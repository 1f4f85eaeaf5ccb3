#!/usr/bin/env bash
# Runs every fuzzer (or those named) for a fixed time each, from our seed corpus and the
# corpus earlier runs kept. A crash, a leak, a sanitizer report or a timeout fails the
# run and leaves the input that caused it in <build>/fuzz-findings.
#
#   scripts/fuzz.sh <fuzz build dir> [seconds per fuzzer] [fuzzer...]
# Use scripts/setup.sh fuzz [seconds] [fuzzer...], which builds the fuzzers first.
# With TESSAMARK_FUZZ_RUNS=N each fuzzer makes exactly N runs from a fixed random seed,
# so that the same tree always gives the same verdict (CI's way); without it, a new seed
# each time, for exploring.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=fuzz-environment.sh
source "$root/scripts/fuzz-environment.sh"
build=$1
seconds=${2:-30}
shift 2 || shift $#
fuzzers=("$@")
((${#fuzzers[@]})) || fuzzers=(number_reading number_text metafile_format picture_loader wmf emf)

seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$build/fuzz/fuzz_make_seeds" "$seeds" || exit 1
cp "$root"/tests/platform/qt/fixtures/fuzz/* "$seeds/picture_loader/"
cp "$root"/tests/platform/qt/fixtures/fuzz/wmf-* "$seeds/wmf/"
cp "$root"/tests/platform/qt/fixtures/fuzz/emf-* "$seeds/emf/"
repeatable=()
[ -n "${TESSAMARK_FUZZ_RUNS:-}" ] && repeatable=(-seed=1 -runs="$TESSAMARK_FUZZ_RUNS")

mkdir -p "$build/fuzz-findings"
failed=()
for name in "${fuzzers[@]}"; do
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus"
  leaks=1
  # libwmf and libemf2svg keep allocations to the end of the process: not ours to report.
  case "$name" in wmf|emf) leaks=0 ;; esac
  echo "== fuzz_$name: ${seconds}s"
  (
    fuzz_environment $leaks
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" "${repeatable[@]}" -timeout=25 -rss_limit_mb=3072 \
      -detect_leaks=$leaks -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-findings/$name-" \
      "$corpus" "$seeds/$name" >"$build/fuzz-findings/$name.log" 2>&1
  )
  status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$build/fuzz-findings/$name.log" | tr '\n' ' '
  echo
  if ((status != 0)); then
    failed+=("$name")
    grep -E -A30 '^==[0-9]+==ERROR|runtime error|ALARM|Test unit written' "$build/fuzz-findings/$name.log" | head -60
  fi
done

if ((${#failed[@]})); then
  echo "fuzzers that found a fault: ${failed[*]} (inputs in $build/fuzz-findings)" >&2
  exit 1
fi
