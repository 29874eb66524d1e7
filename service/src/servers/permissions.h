#pragma once

// Named server permissions. They travel as JSON arrays of these names, never as bit masks.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace parlune::service::servers {

inline constexpr std::array<std::string_view, 25> kPermissionNames = {
    "Administrator",    "ManageServerSettings", "CreateInvites",   "ManageInvites",
    "CreateChannels",   "EditChannels",         "DeleteChannels",  "ManageChannelOrder",
    "ManageRoles",      "KickMembers",          "MuteMembers",     "MoveMembers",
    "ManageMessages",   "AddReactions",         "ManageReactions", "ManageCustomEmoji",
    "UseExternalEmoji", "BanMembers",           "TimeoutMembers",  "ViewChannel",
    "SendMessages",     "ReadMessageHistory",   "Connect",         "Speak",
    "Stream",
};

// What the built-in role every member has grants in a new server: taking part, not running it.
inline constexpr std::array<std::string_view, 9> kDefaultEveryonePermissions = {
    "CreateInvites", "AddReactions", "UseExternalEmoji", "ViewChannel", "SendMessages", "ReadMessageHistory",
    "Connect",       "Speak",        "Stream",
};

bool isPermissionName(std::string_view name);

// The known names among `names`, once each, in the canonical order.
std::vector<std::string_view> inCanonicalOrder(const std::vector<std::string>& names);

// Whether `permissions` (an answer of the functions here) holds `name`.
bool holds(const std::vector<std::string_view>& permissions, std::string_view name);

// The server-wide permissions of a member: the owner and holders of Administrator have every one;
// everybody else has the union of their roles' grants. Answered in the canonical order.
std::vector<std::string_view> serverPermissions(bool isOwner, const std::vector<std::string>& roleGrants);

}  // namespace parlune::service::servers
