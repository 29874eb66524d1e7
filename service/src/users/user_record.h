#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::users {

// A user's chosen presence. What others see is the effective presence (presence.h).
inline constexpr std::string_view kOnline = "online";
inline constexpr std::string_view kIdle = "idle";
inline constexpr std::string_view kDoNotDisturb = "dnd";
inline constexpr std::string_view kOffline = "offline";

bool isPresence(std::string_view value);

// One account as stored. User names and e-mail addresses are kept normalised (lower case).
struct UserRecord {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::string displayName;
    std::string passwordHash;
    std::optional<std::string> avatarUrl;
    std::optional<std::string> avatarObjectKey;  // the stored object behind avatarUrl, removed on change
    std::optional<std::string> bannerUrl;
    std::optional<std::string> aboutMe;
    std::optional<std::string> pronouns;
    std::string presencePreference{kOnline};
    bool isPlatformAdmin = false;
    bool isBot = false;
    std::optional<std::string> platformBannedAt;  // set while the account is banned from the platform
    bool allowDirectMessagesFromNonFriends = true;
    std::string createdAt;

    [[nodiscard]] bool isPlatformBanned() const { return platformBannedAt.has_value(); }
};

struct NewUser {
    std::string username;  // already validated and normalised
    std::string email;     // already validated and normalised
    std::string displayName;
    std::string passwordHash;
    bool isPlatformAdmin = false;
};

// The changes of one profile update; members left empty keep their stored value.
struct ProfileChanges {
    std::optional<std::string> displayName;
    // Set to nothing to clear.
    std::optional<std::optional<std::string>> aboutMe;
    std::optional<std::optional<std::string>> pronouns;
    std::optional<bool> allowDirectMessagesFromNonFriends;
    std::optional<std::string> presencePreference;
};

struct LegalAcceptance {
    std::string slug;
    std::string version;

    bool operator==(const LegalAcceptance&) const = default;
};

}  // namespace parlune::service::users
