# Compiler caching and the precompiled header sets.
#
# ccache, when installed, is the compiler launcher. A fresh clone in another folder reuses the same cache:
# paths under the source tree are hashed relative to it (base directory) and the working directory is left
# out of the hash, so only the sources and flags decide a hit. The sloppiness settings are the ones
# ccache needs to cache translation units that use a precompiled header. Depend mode takes the included
# files from the compiler's dependency output instead of running the preprocessor a second time, and the
# inode cache keeps ccache from hashing the large precompiled header again for every unit: without them
# a miss costs half as much again as the compile and a hit over a second. Without ccache the build is the
# same, only slower. PARLUNE_CCACHE=OFF, or a launcher of your own, turns this off.
option(PARLUNE_CCACHE "Use ccache as the compiler launcher when it is installed" ON)

find_program(PARLUNE_CCACHE_PROGRAM ccache)
find_program(PARLUNE_ENV_PROGRAM env)
if(PARLUNE_CCACHE AND PARLUNE_CCACHE_PROGRAM AND PARLUNE_ENV_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER
   AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  set(parlune_launcher
      "${PARLUNE_ENV_PROGRAM}"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      "CCACHE_NOHASHDIR=true"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_DEPEND=true"
      "CCACHE_INODECACHE=true"
      "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher.sh"
      "${PARLUNE_CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${parlune_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${parlune_launcher})
  message(STATUS "Compiler cache: ${PARLUNE_CCACHE_PROGRAM}")
endif()

# Header sets precompiled once per target. Only headers from outside the tree belong here: the project's
# own headers change too often to be worth it, and a translation unit must still compile without them
# (clang-tidy reads every file without the precompiled header).
set(PARLUNE_STD_PCH <algorithm> <chrono> <cstdint> <expected> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <utility> <vector>)
set(PARLUNE_BOOST_PCH
    <boost/asio/awaitable.hpp> <boost/asio/co_spawn.hpp> <boost/asio/io_context.hpp> <boost/asio/ip/tcp.hpp>
    <boost/asio/steady_timer.hpp> <boost/asio/strand.hpp> <boost/asio/use_awaitable.hpp>
    <boost/beast/core.hpp> <boost/beast/http.hpp> <boost/beast/websocket.hpp> <boost/json.hpp>)
set(PARLUNE_QT_PCH <QByteArray> <QCoreApplication> <QDir> <QFile> <QJsonArray> <QJsonDocument> <QJsonObject>
    <QJsonValue> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl>)
set(PARLUNE_GTEST_PCH <gtest/gtest.h> <gmock/gmock.h>)
