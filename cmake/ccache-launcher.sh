#!/bin/sh
# Compiler launcher: runs one compile through ccache.
#   ccache-launcher.sh SOURCE_ROOT CCACHE COMPILER ARGS...
#
# A fresh clone in another folder reuses the same cache: paths under the source root are hashed relative
# to it and the working directory is left out of the hash, so only the sources and flags decide a hit.
# The sloppiness settings are the ones ccache needs to cache units that use a precompiled header. Depend
# mode takes the included files from the compiler's dependency output instead of running the preprocessor
# a second time, and the inode cache keeps ccache from hashing the large precompiled header again for
# every unit: without them a miss costs half as much again as the compile and a hit over a second.
#
# The compile that creates a precompiled header first removes the one it replaces. ccache takes any X.gch
# beside an -include'd X for a precompiled header in use and hashes it, so an old one would make the new
# header miss the cache; GCC's precompiled headers differ byte for byte between folders, so a header built
# here instead of taken from the cache would keep every unit that uses it from being shared with other
# clones.
export CCACHE_BASEDIR="$1"
ccache=$2
shift 2
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_DEPEND=true
export CCACHE_INODECACHE=true
previous=
for arg in "$@"; do
  if [ "$previous" = -o ]; then
    case $arg in *.gch) rm -f "$arg" ;; esac
  fi
  previous=$arg
done
exec "$ccache" "$@"
