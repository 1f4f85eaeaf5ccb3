#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
exec "$(dirname "$0")/scripts/setup.sh" test "$@"
