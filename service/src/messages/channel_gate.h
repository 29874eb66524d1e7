#pragma once

// What every message route checks first: the caller may view the text channel in the path. Anything
// else answers as if the channel did not exist, so ids cannot be probed.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.h"
#include "http/api_error.h"
#include "http/request.h"
#include "servers/channel_access.h"

namespace parlune::service::messages {

class ChannelGate {
  public:
    explicit ChannelGate(std::shared_ptr<servers::ChannelAccessResolver> access)
        : access_(std::move(access)) {}

    [[nodiscard]] std::expected<servers::ChannelAccess, http::ApiError> open(
        const http::Request& request) const;
    // As open(), and the caller must also hold `permission` there (403 otherwise).
    [[nodiscard]] std::expected<servers::ChannelAccess, http::ApiError> openFor(
        const http::Request& request, std::string_view permission) const;

  private:
    std::shared_ptr<servers::ChannelAccessResolver> access_;
};

http::ApiError channelNotFound();
http::ApiError messageNotFound(std::string_view field = {});
http::ApiError storageFailed(const db::DbError& error);

// A whole-number query value clamped to [min, max]; `fallback` when absent. Anything that is not a
// whole number is a validation error.
std::expected<std::int64_t, http::ApiError> countQuery(const http::Request& request, std::string_view name,
                                                       std::int64_t fallback, std::int64_t min,
                                                       std::int64_t max);

// A page of history: `limit` messages older than `before` (the newest page without it). Channels and
// conversations page alike.
struct PageQuery {
    std::optional<std::int64_t> before;
    std::int64_t limit = 0;
};
std::expected<PageQuery, http::ApiError> pageQuery(const http::Request& request);

// How many messages to show on each side of a message.
struct ContextQuery {
    std::int64_t before = 0;
    std::int64_t after = 0;
};
std::expected<ContextQuery, http::ApiError> contextQuery(const http::Request& request);

}  // namespace parlune::service::messages
