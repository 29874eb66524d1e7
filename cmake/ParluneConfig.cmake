# Reads scripts/config.env (KEY=VALUE lines) into CMake cache variables that a -D on the command line
# can still override. The client's Vite build reads the same file.
set(PARLUNE_CONFIG_FILE "${CMAKE_SOURCE_DIR}/scripts/config.env")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PARLUNE_CONFIG_FILE}")
file(STRINGS "${PARLUNE_CONFIG_FILE}" parlune_config_lines REGEX "^[A-Z_]+=")
foreach(line IN LISTS parlune_config_lines)
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${line}")
  set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" CACHE STRING "Build-time setting from scripts/config.env")
endforeach()
