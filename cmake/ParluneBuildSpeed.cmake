# Compiler caching and the precompiled header sets.
#
# ccache, when installed, is the compiler launcher, through cmake/ccache-launcher.sh, which holds its
# settings and why (a cache shared by every clone on the machine). Without ccache the build is the same,
# only slower. PARLUNE_CCACHE=OFF, or a launcher of your own, turns this off.
option(PARLUNE_CCACHE "Use ccache as the compiler launcher when it is installed" ON)

find_program(PARLUNE_CCACHE_PROGRAM ccache)
if(PARLUNE_CCACHE AND PARLUNE_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER
   AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  set(parlune_launcher "${CMAKE_CURRENT_LIST_DIR}/ccache-launcher.sh" "${CMAKE_SOURCE_DIR}" "${PARLUNE_CCACHE_PROGRAM}")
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
