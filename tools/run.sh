#!/usr/bin/env bash
# Builds the program and starts it; installs only what that needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
tools/deps.sh run
dir=$(preset_dir runonly)
cmake --build --preset runonly --target tripart
exec "$dir/ui/tripart" "$@"
