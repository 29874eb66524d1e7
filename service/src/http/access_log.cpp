/*
 * Writes each request as one line of JSON to the log stream, and does nothing when there is no
 * stream.
 */
#include "http/access_log.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <cstdio>

#include "http/json_util.h"

namespace parlune::service::http {

void AccessLog::write(std::string_view method, std::string_view path, unsigned status,
                      std::chrono::steady_clock::duration elapsed, std::size_t bytes) {
    if (out_ == nullptr) return;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // Milliseconds with three decimals, written by hand: the JSON library would use exponent notation.
    char ms[32];
    // 12345 microseconds become 12.345; the zero padding turns 5 into 0.005 instead of 0.5.
    std::snprintf(ms, sizeof ms, "%lld.%03lld", static_cast<long long>(micros / 1000),
                  static_cast<long long>(micros % 1000));
    // Method and path are serialized as JSON strings so that quotes or control characters cannot
    // break the line.
    const auto text =
        "{\"time\":" +
        boost::json::serialize(boost::json::string(formatIsoTime(std::chrono::system_clock::now()))) +
        ",\"method\":" + boost::json::serialize(boost::json::string(method)) +
        ",\"path\":" + boost::json::serialize(boost::json::string(path)) +
        ",\"status\":" + std::to_string(status) + ",\"ms\":" + ms + ",\"bytes\":" + std::to_string(bytes) +
        "}";
    // Only the output is locked, which keeps lines from different threads whole.
    const std::lock_guard lock(mutex_);
    *out_ << text << '\n' << std::flush;
}

}  // namespace parlune::service::http
