/*
 * Makes, encodes, hashes and compares the opaque tokens, with libsodium doing the cryptography. A
 * new token is random bytes turned into base64url text; hashToken gives its stored form.
 */
#include "auth/tokens.h"

#include <sodium.h>

#include <array>
#include <cstdlib>

#include "auth/sodium_init.h"
#include "util/hex.h"

namespace parlune::service::auth {

std::string base64UrlEncode(std::span<const unsigned char> bytes) {
    constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The length macro counts the terminating NUL: 32 bytes need 43 characters, so 44 here.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), kVariant);
    out.resize(out.size() - 1);  // the encoder writes a terminating NUL
    return out;
}

std::string base64UrlEncode(std::string_view text) {
    return base64UrlEncode(
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

std::optional<std::vector<unsigned char>> base64UrlDecode(std::string_view text) {
    // Rounded up so the output always fits: 43 characters give 10 * 3 + 3 = 33 bytes of room for
    // 32.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    std::size_t written = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at a foreign character and still returns 0, so the end
    // must be checked too.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &written, &end,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(written);
    return out;
}

std::string generateOpaqueToken(std::size_t bytes) {
    if (!ensureSodium()) std::abort();  // without an entropy source no token may be issued
    std::vector<unsigned char> random(bytes);
    randombytes_buf(random.data(), random.size());
    std::string token = base64UrlEncode(random);
    // Unlike a plain memset, this wipe is not optimised away.
    sodium_memzero(random.data(), random.size());
    return token;
}

// Unsalted, so the same token always gives the same 64 characters and can be matched by its hash.
std::string hashToken(std::string_view token) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return util::hexEncode(digest);
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace parlune::service::auth
