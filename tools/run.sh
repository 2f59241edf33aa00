#!/usr/bin/env bash
# Builds the program and starts it; installs only what that needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/config.sh
tools/deps.sh run
dir=$(cmake --workflow --preset runonly | written_to)
exec "$dir/ui/tripart" "$@"
