#include "util/hex.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

namespace parlune::service::util {

std::string hexEncode(std::span<const unsigned char> bytes) {
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.resize(bytes.size() * 2);
    return hex;
}

std::string randomHex(std::size_t byteCount) {
    // Without an entropy source nothing random may be handed out; sodium_init is idempotent.
    static const bool sodiumReady = sodium_init() >= 0;
    if (!sodiumReady) std::abort();
    std::vector<unsigned char> bytes(byteCount);
    randombytes_buf(bytes.data(), bytes.size());
    auto hex = hexEncode(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return hex;
}

}  // namespace parlune::service::util
