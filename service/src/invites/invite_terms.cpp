/*
 * Validates the body of a create request and turns it into InviteTerms, or into a 400 error that
 * names the offending field. Two optional fields can state the lifetime; each is read into its own
 * optional, so that "not given" stays distinct from false, and then they are compared and merged.
 * The use limit is read last.
 */
#include "invites/invite_terms.h"

#include <string>

#include "invites/error_codes.h"

namespace parlune::service::invites {
namespace {

namespace verb = boost::beast::http;

http::ApiError invalid(std::string_view code, std::string_view field, std::string message) {
    return {verb::status::bad_request, std::string(code), std::move(message), {{"field", field}}};
}

http::ApiError expiryInvalid(std::string_view field) {
    return invalid(error_code::kExpiryInvalid, field,
                   "An invite lasts 24 hours or is permanent (expiresInHours null, isUnlimited true).");
}

// A whole number, whether the JSON wrote it as 24 or 24.0.
std::optional<std::int64_t> wholeNumber(const boost::json::value& value) {
    if (!value.is_number()) return std::nullopt;
    boost::system::error_code ec;
    // The conversion reports an error when the value has a fraction or does not fit, so 24.5 is
    // refused instead of being cut to 24.
    const auto number = value.to_number<std::int64_t>(ec);
    if (ec) return std::nullopt;
    return number;
}

}  // namespace

std::expected<InviteTerms, http::ApiError> readInviteTerms(const boost::json::object& body) {
    std::optional<bool> permanentByExpiry;  // none: not given
    if (const auto* hours = body.if_contains("expiresInHours")) {
        if (hours->is_null()) {
            permanentByExpiry = true;
        } else if (wholeNumber(*hours) == kTemporaryLifetimeHours) {
            permanentByExpiry = false;
        } else {
            return std::unexpected(expiryInvalid("expiresInHours"));
        }
    }
    std::optional<bool> permanentByFlag;
    if (const auto* unlimited = body.if_contains("isUnlimited")) {
        if (!unlimited->is_bool()) return std::unexpected(expiryInvalid("isUnlimited"));
        permanentByFlag = unlimited->as_bool();
    }
    // When both are given they must agree: null with true passes, and so does 24 with false, but
    // 24 with true is refused.
    if (permanentByExpiry && permanentByFlag && *permanentByExpiry != *permanentByFlag)
        return std::unexpected(expiryInvalid("isUnlimited"));

    InviteTerms terms;
    // With neither field given this ends in false, the temporary invite.
    terms.permanent = permanentByExpiry.value_or(permanentByFlag.value_or(false));
    if (const auto* maxUses = body.if_contains("maxUses"); maxUses != nullptr && !maxUses->is_null()) {
        const auto limit = wholeNumber(*maxUses);
        if (!limit || *limit < 0 || *limit > kMaxUsesLimit) {
            return std::unexpected(invalid(error_code::kMaxUsesInvalid, "maxUses",
                                           "The use limit is a whole number from 0 (no limit) to 10000."));
        }
        // A 0 leaves maxUses empty, just as null does, so a limit that is set is at least 1.
        if (*limit > 0) terms.maxUses = *limit;
    }
    return terms;
}

}  // namespace parlune::service::invites
