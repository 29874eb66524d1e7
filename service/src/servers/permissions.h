#pragma once

// Named server permissions. They travel as JSON arrays of these names, never as bit masks.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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

enum class OverrideTarget { everyone, role, member };

// One rule of a channel's or a category's override list.
struct OverrideRule {
    OverrideTarget target = OverrideTarget::everyone;
    std::optional<std::int64_t> roleId;  // set for role rules
    std::optional<std::int64_t> userId;  // set for member rules
    std::vector<std::string> allow;
    std::vector<std::string> deny;
};

// Whether two rules name the same target (a list holds at most one rule per target).
bool sameTarget(const OverrideRule& a, const OverrideRule& b);

// The targets whose rule `wanted` adds, removes or alters compared with `current`, each once. A rule
// with empty lists counts as no rule: it changes nothing for its target.
std::vector<OverrideRule> changedTargets(std::span<const OverrideRule> current,
                                         std::span<const OverrideRule> wanted);

// Who asks, as far as override rules care: the user and the roles assigned to them in the server.
struct OverrideSubject {
    std::int64_t userId = 0;
    std::vector<std::int64_t> roleIds;
};

// The member's permissions in one channel. Starting from the server-wide list, the category's rules
// apply, then the channel's; within each, the everyone rule (deny, then allow), then the rules of the
// member's roles (all their denies, then all their allows), then the member's own rule (deny, then
// allow). Whoever holds Administrator server-wide (owners included) keeps every name whatever the
// rules say. Answered in the canonical order.
std::vector<std::string_view> channelPermissions(const std::vector<std::string_view>& serverWide,
                                                 const OverrideSubject& subject,
                                                 std::span<const OverrideRule> categoryRules,
                                                 std::span<const OverrideRule> channelRules);

}  // namespace parlune::service::servers
