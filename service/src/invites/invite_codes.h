#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::invites {

// A fresh code of kGeneratedCodeLength letters and digits from the system's CSPRNG (about 59 bits): safe
// in a URL path and too many to guess. nullopt when no random source is available.
inline constexpr std::size_t kGeneratedCodeLength = 10;
std::optional<std::string> generateInviteCode();

// Whether `text` can be a code at all (generated, seeded or vanity): letters, digits, '-' and '_', at
// most 64 characters. Anything else is answered "not found" without a look-up.
bool isWellFormedCode(std::string_view text);

}  // namespace parlune::service::invites
