#!/usr/bin/env bash
# The fuzzers' environment keeps the libraries they run quiet: the metafile helper, which
# starts a GUI application as the WMF fuzzer does for each input, prints nothing on a
# picture it draws, even when the session has no runtime folder.
#   quiet_environment.sh <tessamark-metafile-helper> <wmf file>
set -euo pipefail
helper=$1 wmf=$2
# shellcheck source=../../scripts/fuzz-environment.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/fuzz-environment.sh"
unset XDG_RUNTIME_DIR
fuzz_environment 1
said=$("$helper" 40 30 <"$wmf" 2>&1 >/dev/null)
if [ -n "$said" ]; then
  echo "the helper printed, in the fuzzers' environment:"
  echo "$said"
  exit 1
fi
echo "quiet"
