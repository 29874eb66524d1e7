#pragma once

#include <boost/beast/core/tcp_stream.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace parlune::service::http {

// The open connections, so that shutdown can close the idle ones at once and wait for the busy ones, and
// so that no one address holds more than its share. Every access to a stream happens on that
// connection's strand.
class ConnectionRegistry {
  public:
    explicit ConnectionRegistry(std::size_t maxPerAddress) : maxPerAddress_(maxPerAddress) {}

    // Nothing when `remoteAddress` already holds as many connections as one address may.
    std::optional<std::uint64_t> add(boost::beast::tcp_stream& stream, const std::string& remoteAddress);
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
        std::string remoteAddress;
    };
    const std::size_t maxPerAddress_;
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace parlune::service::http
