/*
 * Turns a request into either an admitted channel or a finished error answer. The channel id in
 * the path is resolved for the caller, and openFor adds one permission test on top of open. The
 * error builders give failures the same shape wherever they arise. countQuery reads whole numbers
 * from the query string, and the page and context readers apply their own defaults and bounds
 * through it.
 */
#include "messages/channel_gate.h"

#include <algorithm>
#include <charconv>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "messages/error_codes.h"

namespace parlune::service::messages {

namespace verb = boost::beast::http;

std::expected<servers::ChannelAccess, http::ApiError> ChannelGate::open(const http::Request& request) const {
    const auto channelId = http::idFromString(request.pathParam("channelId"));
    if (!channelId) return std::unexpected(channelNotFound());
    // The result has two layers: the outer one fails when the lookup itself failed, and the inner
    // one is empty when it gave no access. They must be tested in that order.
    auto access = access_->resolve(*channelId, request.callerId());
    if (!access) return std::unexpected(storageFailed(access.error()));
    if (!*access || (*access)->channel.type != "text" || !(*access)->may("ViewChannel"))
        return std::unexpected(channelNotFound());
    return std::move(**access);
}

std::expected<servers::ChannelAccess, http::ApiError> ChannelGate::openFor(
    const http::Request& request, std::string_view permission) const {
    auto access = open(request);
    // The 403 is reachable only after open() succeeded, so it tells callers nothing about channels
    // they cannot view.
    if (access && !access->may(permission)) {
        return std::unexpected(http::ApiError{verb::status::forbidden,
                                              std::string(error_code::kOperationForbidden),
                                              "You are not allowed to do this in this channel.",
                                              {{"permission", permission}}});
    }
    return access;
}

http::ApiError channelNotFound() {
    return {
        verb::status::not_found, std::string(error_code::kChannelNotFound), "The channel was not found.", {}};
}

http::ApiError messageNotFound(std::string_view field) {
    http::ApiError error{
        verb::status::not_found, std::string(error_code::kMessageNotFound), "The message was not found.", {}};
    // A body naming a message that is not there is the request's fault, not a missing path.
    if (!field.empty()) {
        error.status = verb::status::bad_request;
        error.metadata["field"] = field;
    }
    return error;
}

http::ApiError storageFailed(const db::DbError& error) {
    return db::apiFailure("messages", error);
}

std::expected<std::int64_t, http::ApiError> countQuery(const http::Request& request, std::string_view name,
                                                       std::int64_t fallback, std::int64_t min,
                                                       std::int64_t max) {
    const auto text = request.query(name);
    if (!text) return fallback;
    std::int64_t value = 0;
    const auto* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character it cannot use, so "12abc" and "+5" are refused here.
    // An out-of-range number passes this test, because its digits were still consumed to the end.
    if (text->empty() || stop != end || (error != std::errc{} && error != std::errc::result_out_of_range)) {
        return std::unexpected(
            http::ApiError::validation(name, "The " + std::string(name) + " must be a whole number."));
    }
    // On overflow from_chars leaves value at 0, so the sign picks the bound instead: a huge
    // positive limit becomes max and a huge negative one min.
    if (error == std::errc::result_out_of_range) return text->front() == '-' ? min : max;
    return std::clamp(value, min, max);
}

namespace {

constexpr std::int64_t kDefaultPageSize = 50;
constexpr std::int64_t kMaxPageSize = 100;
constexpr std::int64_t kDefaultContextSide = 25;
constexpr std::int64_t kMaxContextSide = 100;

}  // namespace

std::expected<PageQuery, http::ApiError> pageQuery(const http::Request& request) {
    auto limit = countQuery(request, "limit", kDefaultPageSize, 1, kMaxPageSize);
    if (!limit) return std::unexpected(limit.error());
    const auto text = request.query("before");
    // An empty "before" counts as absent and gives the newest page, while text that is no id is a
    // validation error.
    if (!text || text->empty()) return PageQuery{std::nullopt, *limit};
    const auto before = http::idFromString(*text);
    if (!before) return std::unexpected(http::ApiError::validation("before", "before must be a message id."));
    return PageQuery{before, *limit};
}

std::expected<ContextQuery, http::ApiError> contextQuery(const http::Request& request) {
    // The minimum is 0 here, unlike the page limit's 1, so a caller can ask for no messages on one
    // side.
    auto before = countQuery(request, "before", kDefaultContextSide, 0, kMaxContextSide);
    if (!before) return std::unexpected(before.error());
    auto after = countQuery(request, "after", kDefaultContextSide, 0, kMaxContextSide);
    if (!after) return std::unexpected(after.error());
    return ContextQuery{*before, *after};
}

}  // namespace parlune::service::messages
