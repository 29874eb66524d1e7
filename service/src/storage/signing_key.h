#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::storage {

// An HMAC-SHA256 key bound to one purpose: the service secret is never used directly, so a
// signature made for one kind of token can never be replayed as another kind.
class SigningKey {
  public:
    using Mac = std::array<std::uint8_t, 32>;

    static SigningKey derive(std::string_view serviceSecret, std::string_view purpose);

    [[nodiscard]] Mac mac(std::string_view message) const;
    [[nodiscard]] std::string macHex(std::string_view message) const;
    // Constant-time; a signature that is not exactly 64 hex digits never matches.
    [[nodiscard]] bool verifyHex(std::string_view message, std::string_view signatureHex) const;

  private:
    explicit SigningKey(const Mac& key) : key_(key) {}
    Mac key_;
};

std::string toHex(const SigningKey::Mac& mac);
std::optional<SigningKey::Mac> macFromHex(std::string_view hex);

}  // namespace parlune::service::storage
