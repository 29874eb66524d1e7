# Reads scripts/config.env (KEY=VALUE lines) into CMake cache variables that a -D on the command line
# can still override. The client's Vite build reads the same file.
#
# An existing build tree follows later edits of the file: a cached value still equal to what the file
# said when the tree was last configured is replaced by the file's new value; a value set with -D stays.
# (A plain set(CACHE) would keep the first value for ever, so a changed default such as the page policy
# profile would never reach trees configured before the change.)
set(PARLUNE_CONFIG_FILE "${CMAKE_SOURCE_DIR}/scripts/config.env")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PARLUNE_CONFIG_FILE}")
file(STRINGS "${PARLUNE_CONFIG_FILE}" parlune_config_lines REGEX "^[A-Z_]+=")
foreach(line IN LISTS parlune_config_lines)
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${line}")
  set(key "${CMAKE_MATCH_1}")
  set(value "${CMAKE_MATCH_2}")
  set(recorded "PARLUNE_CONFIG_FILE_VALUE_${key}")
  if(NOT DEFINED CACHE{${key}})
    set(follow_file TRUE)
  elseif(DEFINED CACHE{${recorded}})
    string(COMPARE EQUAL "${${key}}" "${${recorded}}" follow_file)
  else()
    # No record: in a tree configured before records were kept the entry came from the file; in a fresh
    # tree (no cache file yet) it came from -D.
    if(DEFINED CACHE{CMAKE_CACHE_MAJOR_VERSION})
      set(follow_file TRUE)
    else()
      set(follow_file FALSE)
    endif()
  endif()
  if(follow_file)
    set(${key} "${value}" CACHE STRING "Build-time setting from scripts/config.env" FORCE)
  endif()
  set(${recorded} "${value}" CACHE INTERNAL "The value scripts/config.env gave ${key} at the last configure")
endforeach()
