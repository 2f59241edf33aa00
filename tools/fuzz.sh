#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer included)
# and runs each on its seed corpus for the given number of seconds (fuzz/CMakeLists.txt's
# default unless told), as the fuzz preset's tests.
#   tools/fuzz.sh          short runs, as CI does
#   tools/fuzz.sh 3600     an hour per target
# A finding stops the run; its input lands in build/fuzz/findings/. Add it to the target's
# seed corpus in fuzz/corpus/ once it is fixed, so that every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
export TRIPART_FUZZ_SECONDS=${1:-}
tools/deps.sh group native
cmake --workflow --preset fuzz
