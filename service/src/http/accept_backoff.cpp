#include "http/accept_backoff.h"

#include <algorithm>
#include <boost/asio/error.hpp>

namespace parlune::service::http {

namespace {

// The peer gave up, or a rule refused it, before the connection was taken: the next one may well work.
bool concernsOnlyThatConnection(const boost::system::error_code& error) {
    namespace error_codes = boost::asio::error;
    return error == error_codes::connection_aborted || error == error_codes::connection_reset ||
           error == error_codes::interrupted || error == error_codes::try_again ||
           error == error_codes::would_block || error == boost::system::errc::protocol_error ||
           error == boost::system::errc::operation_not_permitted;
}

}  // namespace

std::chrono::milliseconds AcceptBackoff::afterFailure(const boost::system::error_code& error) {
    if (concernsOnlyThatConnection(error)) return std::chrono::milliseconds::zero();
    pause_ = pausing() ? std::min(pause_ * 2, kLongestPause) : kFirstPause;
    return pause_;
}

}  // namespace parlune::service::http
