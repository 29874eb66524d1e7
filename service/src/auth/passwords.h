#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace parlune::service::auth {

// Counted as the client counts them (UTF-16 code units), so both sides accept the same passwords.
inline constexpr std::size_t kMinimumPasswordLength = 8;
// Guards the hashing work a single request can ask for; far above any password a person types.
inline constexpr std::size_t kMaximumPasswordBytes = 1024;

// Ok, or the error code to answer: a missing, too short, too long or non-UTF-8 password.
std::expected<void, std::string_view> validatePassword(std::string_view password);

// Argon2id work factors.
struct PasswordHashCost {
    unsigned long long opsLimit;
    std::size_t memLimit;

    // What the service uses: libsodium's interactive level (64 MiB).
    static PasswordHashCost interactive();
    // The cheapest Argon2id allows; only for tests, where thousands of hashes must be quick.
    static PasswordHashCost minimal();
};

enum class PasswordHashError { OutOfMemory, PasswordTooLong };

class PasswordHasher {
  public:
    explicit PasswordHasher(PasswordHashCost cost = PasswordHashCost::interactive());

    // The self-describing Argon2id string (algorithm, cost and salt included) to store.
    std::expected<std::string, PasswordHashError> hash(std::string_view password) const;
    // False for a wrong password and for a stored value that is not a hash at all.
    bool verify(std::string_view storedHash, std::string_view password) const;
    // True when the stored hash was made with other work factors and should be replaced after a login.
    bool needsRehash(std::string_view storedHash) const;

  private:
    PasswordHashCost cost_;
};

}  // namespace parlune::service::auth
