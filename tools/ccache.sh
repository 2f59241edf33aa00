#!/usr/bin/env bash
# The compiler launcher of the test command's builds (CMakePresets.json): Debian's ccache, its
# cache in the project's cache folder (tools/config.sh's cache_dir), paths below the checkout
# hashed as relative ones, so that a fresh clone finds what another one compiled.
#   ccache.sh COMPILER ARGUMENT...
source "$(dirname "$0")/config.sh"
export CCACHE_DIR=${CCACHE_DIR:-$(cache_dir)/ccache} CCACHE_BASEDIR=$tripart_top
exec ccache "$@"
