#!/bin/sh
# Compiler launcher: runs a compile through ccache (its settings come from the environment CMake sets).
#
# The compile that creates a precompiled header first removes the one it replaces. ccache takes any X.gch
# beside an -include'd X for a precompiled header in use and hashes it, so an old one would make the new
# header miss the cache; GCC's precompiled headers differ byte for byte between folders, so a header built
# here instead of taken from the cache would keep every unit that uses it from being shared with other
# clones.
ccache=$1
shift
previous=
for arg in "$@"; do
  if [ "$previous" = -o ]; then
    case $arg in *.gch) rm -f "$arg" ;; esac
  fi
  previous=$arg
done
exec "$ccache" "$@"
