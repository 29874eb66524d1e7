#pragma once

#include <boost/beast/core/tcp_stream.hpp>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace parlune::service::http {

// The open connections, so that shutdown can close the idle ones at once and wait for the busy ones.
// Every access to a stream happens on that connection's strand.
class ConnectionRegistry {
  public:
    std::uint64_t add(boost::beast::tcp_stream& stream);
    // Returns true when this was the last connection.
    bool remove(std::uint64_t id);
    // Busy = a request is being read past its header, handled or answered, or the connection was upgraded.
    void setBusy(std::uint64_t id, bool busy);
    // The stream now belongs to an upgrade handler: still counted, never touched again from here.
    void markUpgraded(std::uint64_t id);
    [[nodiscard]] bool empty();
    // Closes every idle connection; busy ones notice the shutdown once their answer is written.
    void closeIdle();

  private:
    struct Entry {
        boost::beast::tcp_stream* stream;
        bool busy;
    };
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace parlune::service::http
