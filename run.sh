#!/usr/bin/env bash
# Installs what is missing, builds and starts Tessamark, optionally with a picture.
exec "$(dirname "$0")/scripts/setup.sh" run "$@"
