#include "messages/slowmode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "http/json_util.h"
#include "messages/channel_gate.h"
#include "messages/error_codes.h"

namespace parlune::service::messages {
namespace {

http::ApiError slowmodeLimited(std::int64_t retryAfterSeconds) {
    return {boost::beast::http::status::too_many_requests,
            std::string(error_code::kSlowmodeRateLimited),
            "Slow mode is on in this channel.",
            {{"retryAfterSeconds", retryAfterSeconds}}};
}

}  // namespace

std::expected<void, http::ApiError> checkSlowmode(MessageRepository& messages,
                                                  const servers::ChannelAccess& access, std::int64_t userId,
                                                  std::chrono::system_clock::time_point now) {
    const auto slowmode = access.channel.slowmodeSeconds;
    if (slowmode <= 0 || access.may("ManageMessages") || access.may("EditChannels")) return {};
    auto last = messages.lastPostedAt(access.channel.id, userId);
    if (!last) return std::unexpected(storageFailed(last.error()));
    if (!*last) return {};
    const auto lastAt = http::parseIsoTime(**last);
    if (!lastAt) return {};
    const auto wait = std::chrono::duration<double>(std::chrono::seconds(slowmode) - (now - *lastAt)).count();
    if (wait <= 0) return {};
    return std::unexpected(
        slowmodeLimited(std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(wait)))));
}

}  // namespace parlune::service::messages
