#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <expected>
#include <optional>

#include "http/api_error.h"

namespace parlune::service::invites {

// How long a code lasts and how often it may be used, as asked for when creating it.
struct InviteTerms {
    bool permanent = false;               // otherwise it lasts kTemporaryLifetimeHours
    std::optional<std::int64_t> maxUses;  // none: no limit
};

inline constexpr std::int64_t kTemporaryLifetimeHours = 24;
inline constexpr std::int64_t kMaxUsesLimit = 10000;

// Reads `expiresInHours` (24, or null for permanent), `isUnlimited` (true for permanent) and the
// optional `maxUses` (null or 0: no limit). Absent values give a 24-hour code without a limit; values
// that contradict each other are refused. Errors: invites.expiry_invalid, invites.max_uses_invalid.
std::expected<InviteTerms, http::ApiError> readInviteTerms(const boost::json::object& body);

}  // namespace parlune::service::invites
