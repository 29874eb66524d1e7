#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "storage/signing_key.h"

namespace parlune::service::storage {

inline constexpr std::string_view kAccessPathPrefix = "/storage/";

enum class AccessUrlError { Malformed, BadSignature, Expired };

std::string_view describe(AccessUrlError error);

// Short-lived signed GET links: /storage/<key>?expires=<unix seconds>&signature=<hex HMAC of
// "<key>|<expires>">. Keys never contain '|' or characters that need escaping in a path.
class AccessUrlSigner {
  public:
    explicit AccessUrlSigner(std::string_view serviceSecret);

    // Path and query, to be put after the service's public origin.
    [[nodiscard]] std::string sign(std::string_view key, std::int64_t expiresAt) const;

    // Checks a request target (path and query as received) and answers the object key it grants.
    // A link is expired from its expires second on.
    [[nodiscard]] std::expected<std::string, AccessUrlError> verify(std::string_view target,
                                                                    std::int64_t now) const;

  private:
    SigningKey key_;
};

}  // namespace parlune::service::storage
