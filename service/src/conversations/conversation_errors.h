#pragma once

// The answers this domain gives again and again.

#include <cstdint>
#include <optional>

#include "db/db_error.h"
#include "http/api_error.h"

namespace parlune::service::conversations {

// A conversation the caller is not in answers as if it did not exist, so ids cannot be probed.
http::ApiError conversationNotFound();
// 404 for a person one cannot write to because they are not there (or banned from the platform).
http::ApiError userUnavailable();
// 403: a block, or the rules of who may write to whom, stand in the way (naming the user when known).
http::ApiError directMessageBlocked(std::optional<std::int64_t> userId = std::nullopt);
// 403: only the group's owner, or the message's author, may do this.
http::ApiError notAllowed(std::string message);
http::ApiError storageFailed(const db::DbError& error);

}  // namespace parlune::service::conversations
