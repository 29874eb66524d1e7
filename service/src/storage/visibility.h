#pragma once

#include <string_view>

namespace parlune::service::storage {

// Public objects (avatars, icons, emojis) live under this first key segment and are readable by anyone;
// every other key is private and readable only through a signed access link. Only the upload service
// makes keys, and it puts a key here only for a session whose rules say public, so the prefix cannot be
// claimed by a private upload.
inline constexpr std::string_view kPublicKeyPrefix = "public/";

inline bool isPublicObjectKey(std::string_view key) {
    return key.starts_with(kPublicKeyPrefix);
}

}  // namespace parlune::service::storage
