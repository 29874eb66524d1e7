#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string_view>

namespace parlune::service::http {

// One JSON line per request: {time, method, path, status, ms, bytes}. The path comes without its query
// and no header is written, so tokens never reach the log.
class AccessLog {
  public:
    explicit AccessLog(std::ostream* out) : out_(out) {}

    void write(std::string_view method, std::string_view path, unsigned status,
               std::chrono::steady_clock::duration elapsed, std::size_t bytes);

  private:
    std::mutex mutex_;
    std::ostream* out_;
};

}  // namespace parlune::service::http
