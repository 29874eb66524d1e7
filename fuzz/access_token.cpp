// The bearer token of every signed-in request. Without a line break the input is the token as sent.
// With one, it is the header and the claims as JSON text: they are encoded and signed here (HS256, the
// standard construction), so the fuzzer reaches the claims behind the signature check. Only a signed
// token with complete claims that has not expired may pass, and it must survive signing again.

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "auth/jwt.h"
#include "auth/tokens.h"
#include "support/check.h"

namespace auth = parlune::service::auth;

namespace {

constexpr std::string_view kSecret = "fuzz-access-token-secret-32bytes";
const std::span<const unsigned char> kKey(reinterpret_cast<const unsigned char*>(kSecret.data()),
                                          kSecret.size());
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));

std::string signedToken(std::string_view header, std::string_view claims) {
    std::string token = auth::base64UrlEncode(header) + '.' + auth::base64UrlEncode(claims);
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, kKey.data(), kKey.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256_final(&state, mac.data());
    return token + '.' + auth::base64UrlEncode(mac);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineBreak = input.find('\n');
    const std::string token = lineBreak == std::string_view::npos
                                  ? std::string(input)
                                  : signedToken(input.substr(0, lineBreak), input.substr(lineBreak + 1));

    const auto claims = auth::verifyJwt(token, kKey, kNow);
    if (!claims) return 0;
    FUZZ_CHECK(!claims->subject.empty() && !claims->sessionId.empty() && !claims->tokenId.empty());
    FUZZ_CHECK(claims->expiresAt >
               std::chrono::duration_cast<std::chrono::seconds>(kNow.time_since_epoch()).count());
    // Signing again may add a few header bytes; well inside the length limit the result must match.
    if (token.size() <= 4096) FUZZ_CHECK(auth::verifyJwt(auth::signJwt(*claims, kKey), kKey, kNow) == claims);
    return 0;
}
