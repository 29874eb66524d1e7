/*
 * Computes and checks HMAC-SHA256 tags under keys that are themselves HMACs. SigningKey::derive
 * uses the service secret as the HMAC key and the purpose as the message, and the 32-byte result
 * becomes the key that mac, macHex and verifyHex work with. A signature given as hex is decoded by
 * macFromHex first and compared as bytes.
 */
#include "storage/signing_key.h"
#include "util/hex.h"

#include <sodium.h>

namespace parlune::service::storage {

namespace {

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

SigningKey::Mac hmac(const unsigned char* key, std::size_t keyLength, std::string_view message) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key, keyLength);
    crypto_auth_hmacsha256_update(&state, bytesOf(message), message.size());
    SigningKey::Mac out{};
    crypto_auth_hmacsha256_final(&state, out.data());
    // The state is computed from the key, so it is wiped before returning; unlike a plain memset,
    // sodium_memzero is not optimised away.
    sodium_memzero(&state, sizeof state);
    return out;
}

}  // namespace

SigningKey SigningKey::derive(std::string_view serviceSecret, std::string_view purpose) {
    return SigningKey(hmac(bytesOf(serviceSecret), serviceSecret.size(), purpose));
}

SigningKey::Mac SigningKey::mac(std::string_view message) const {
    return hmac(key_.data(), key_.size(), message);
}

std::string SigningKey::macHex(std::string_view message) const {
    return toHex(mac(message));
}

bool SigningKey::verifyHex(std::string_view message, std::string_view signatureHex) const {
    const auto given = macFromHex(signatureHex);
    if (!given) return false;
    const Mac expected = mac(message);
    return sodium_memcmp(expected.data(), given->data(), expected.size()) == 0;
}

std::string toHex(const SigningKey::Mac& mac) {
    return util::hexEncode(mac);
}

std::optional<SigningKey::Mac> macFromHex(std::string_view hex) {
    SigningKey::Mac out{};
    if (hex.size() != out.size() * 2) return std::nullopt;
    std::size_t written = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at the first non-hex character without failing:
    // 62 digits followed by "zz" return 0 with written at 31. The other two checks catch that.
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &written, &end) != 0 ||
        written != out.size() || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace parlune::service::storage
