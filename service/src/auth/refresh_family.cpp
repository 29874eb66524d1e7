/*
 * Issues refresh tokens and exchanges each for a successor, finding them in the store by hash.
 * rotate() looks the token up, rejects revoked, used and expired ones in that order, claims it
 * through markUsed(), and only then calls issue(). startFamily() goes straight to issue(), which
 * saves the new record before the token is returned.
 */
#include "auth/refresh_family.h"

#include "auth/tokens.h"

namespace parlune::service::auth {

RefreshTokenRotation::RefreshTokenRotation(RefreshTokenStore& store, std::chrono::seconds lifetime,
                                           WallClock clock)
    : store_(store), lifetime_(lifetime), clock_(std::move(clock)) {}

std::expected<IssuedRefreshToken, RefreshFailure> RefreshTokenRotation::startFamily(
    std::string_view userId, std::string_view familyId) {
    return issue(userId, familyId);
}

std::expected<IssuedRefreshToken, RefreshFailure> RefreshTokenRotation::rotate(
    std::string_view presentedToken) {
    if (presentedToken.empty()) return std::unexpected(RefreshFailure::Unknown);
    const auto found = store_.findByHash(hashToken(presentedToken));
    if (!found) return std::unexpected(RefreshFailure::StoreFailed);
    const std::optional<RefreshTokenRecord>& maybeRecord = *found;
    if (!maybeRecord.has_value()) return std::unexpected(RefreshFailure::Unknown);
    const RefreshTokenRecord& record = *maybeRecord;

    if (record.revoked) return std::unexpected(RefreshFailure::Revoked);
    // Tested before expiry, so a used token ends its family even when its own lifetime is over.
    if (record.used) {
        // Reused is reported only once the family is really revoked; if that fails, the caller
        // learns of the storage failure instead.
        if (!store_.revokeFamily(record.familyId)) return std::unexpected(RefreshFailure::StoreFailed);
        return std::unexpected(RefreshFailure::Reused);
    }
    if (clock_() >= record.expiresAt) return std::unexpected(RefreshFailure::Expired);

    // The record read above may be stale, so this answer decides. If two requests both read it as
    // unused, one gets true and continues; the other gets false and revokes the family.
    const auto marked = store_.markUsed(record.tokenHash);
    if (!marked) return std::unexpected(RefreshFailure::StoreFailed);
    if (!*marked) {
        // Another request exchanged the same token between our read and now: the same reuse.
        if (!store_.revokeFamily(record.familyId)) return std::unexpected(RefreshFailure::StoreFailed);
        return std::unexpected(RefreshFailure::Reused);
    }
    return issue(record.userId, record.familyId);
}

std::expected<IssuedRefreshToken, RefreshFailure> RefreshTokenRotation::issue(std::string_view userId,
                                                                              std::string_view familyId) {
    // One clock reading serves both times, so the record lasts exactly lifetime_.
    const auto now = clock_();
    IssuedRefreshToken issued;
    issued.token = generateOpaqueToken();
    issued.record = RefreshTokenRecord{hashToken(issued.token),
                                       std::string(familyId),
                                       std::string(userId),
                                       now,
                                       now + lifetime_,
                                       false,
                                       false};
    if (!store_.insert(issued.record)) return std::unexpected(RefreshFailure::StoreFailed);
    return issued;
}

}  // namespace parlune::service::auth
