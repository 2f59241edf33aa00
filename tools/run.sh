#!/usr/bin/env bash
# Builds the program and starts it; installs only what that needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
tools/deps.sh run
cmake --workflow --preset runonly >/dev/null
exec "$(preset_folder runonly)/ui/tripart" "$@"
