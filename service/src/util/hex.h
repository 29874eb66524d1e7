#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace parlune::service::util {

// Lower-case hexadecimal, two digits a byte.
std::string hexEncode(std::span<const unsigned char> bytes);

// `byteCount` random bytes from the system's secure source, as hexadecimal.
std::string randomHex(std::size_t byteCount);

}  // namespace parlune::service::util
