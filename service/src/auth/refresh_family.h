#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "auth/clock.h"

namespace parlune::service::auth {

// One refresh token as stored. Every token of a session descends from the one issued at sign-in; they
// form the session's family, named by the session id.
struct RefreshTokenRecord {
    std::string tokenHash;  // hashToken() of the token; the token itself is never stored
    std::string familyId;
    std::string userId;
    std::chrono::system_clock::time_point issuedAt;
    std::chrono::system_clock::time_point expiresAt;
    bool used = false;
    bool revoked = false;
};

struct StoreError {
    std::string message;
};

// What rotation needs from storage; the SQL repository implements it for the service.
class RefreshTokenStore {
  public:
    virtual ~RefreshTokenStore() = default;

    virtual std::expected<std::optional<RefreshTokenRecord>, StoreError> findByHash(
        std::string_view tokenHash) = 0;
    // Atomically marks the token used if it is still unused and answers whether this call did so. Two
    // concurrent rotations of one token must not both get true.
    virtual std::expected<bool, StoreError> markUsed(std::string_view tokenHash) = 0;
    virtual std::expected<void, StoreError> insert(const RefreshTokenRecord& record) = 0;
    // Revokes every token of the family, the session's current one included.
    virtual std::expected<void, StoreError> revokeFamily(std::string_view familyId) = 0;
};

enum class RefreshFailure {
    Unknown,  // no such token
    Reused,   // already exchanged once: treated as stolen, the whole session is revoked
    Revoked,  // the session was signed out
    Expired,
    StoreFailed,  // storage failed; nothing can be said about the token
};

// Every failure but a storage error is answered with auth.refresh_token_invalid.
struct IssuedRefreshToken {
    std::string token;  // handed to the client once, then forgotten
    RefreshTokenRecord record;
};

// The rotation rule: each refresh token can be exchanged exactly once for a new one of the same family.
// Presenting one a second time means two parties hold it, so the family ends for both.
class RefreshTokenRotation {
  public:
    static constexpr std::chrono::seconds kDefaultLifetime{std::chrono::days(30)};

    explicit RefreshTokenRotation(RefreshTokenStore& store, std::chrono::seconds lifetime = kDefaultLifetime,
                                  WallClock clock = systemWallClock());

    // The first token of a new session (sign-in, registration, hand-off exchange).
    std::expected<IssuedRefreshToken, RefreshFailure> startFamily(std::string_view userId,
                                                                  std::string_view familyId);
    // Exchanges a presented token for its successor.
    std::expected<IssuedRefreshToken, RefreshFailure> rotate(std::string_view presentedToken);

  private:
    std::expected<IssuedRefreshToken, RefreshFailure> issue(std::string_view userId,
                                                            std::string_view familyId);

    RefreshTokenStore& store_;
    std::chrono::seconds lifetime_;
    WallClock clock_;
};

}  // namespace parlune::service::auth
