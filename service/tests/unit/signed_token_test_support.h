#pragma once

// HS256 tokens the service itself would never sign: any header and claims text, any key. Built apart from
// the service's signer, so tests of a verifier do not lean on the code they check.

#include <sodium.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "auth/tokens.h"

namespace parlune::service::testkit {

// base64url(header).base64url(claims).base64url(HMAC-SHA-256 of the first two under `key`).
inline std::string forge(std::string_view header, std::string_view claims,
                         std::span<const unsigned char> key) {
    std::string input = auth::base64UrlEncode(header) + "." + auth::base64UrlEncode(claims);
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(input.data()), input.size());
    crypto_auth_hmacsha256_final(&state, mac.data());
    return input + "." + auth::base64UrlEncode(mac);
}

inline std::string forge(std::string_view header, std::string_view claims, std::string_view key) {
    return forge(header, claims, {reinterpret_cast<const unsigned char*>(key.data()), key.size()});
}

}  // namespace parlune::service::testkit
