/*
 * Gathers roles and override rules from the repositories and feeds them to the shared permission
 * functions. forMember() answers for one user with queries about that user, while
 * viewersByChannel() and viewersOf() load an Audience once and evaluate its members in memory.
 * Both paths end in evaluate(), so a member's own view of a channel and the viewer lists follow
 * the same rules.
 */
#include "servers/member_permissions.h"

#include <algorithm>
#include <span>

namespace parlune::service::servers {
namespace {

// Gives an empty span when there is no id or no rules are stored for it, which covers a channel
// outside any category. The span points into the map, so the map must outlive it.
std::span<const OverrideRule> rulesOf(const std::map<std::int64_t, std::vector<OverrideRule>>& rules,
                                      const std::optional<std::int64_t>& id) {
    if (!id) return {};
    const auto found = rules.find(*id);
    if (found == rules.end()) return {};
    return found->second;
}

// Category rules and channel rules are passed as separate arguments in that order; swapping them
// would compile, as both are spans of the same type.
std::vector<std::string_view> evaluate(const std::vector<std::string_view>& server,
                                       const OverrideSubject& subject, const ServerOverrides& overrides,
                                       const ChannelRow& channel) {
    return channelPermissions(server, subject, rulesOf(overrides.byCategory, channel.categoryId),
                              rulesOf(overrides.byChannel, channel.id));
}

}  // namespace

std::vector<std::string_view> MemberPermissions::inChannel(const ChannelRow& channel) const {
    return evaluate(server, subject, overrides, channel);
}

std::vector<std::string_view> MemberPermissions::inCategory(std::int64_t categoryId) const {
    // The empty last argument stands for channel rules, since a category has none of its own.
    return channelPermissions(server, subject, rulesOf(overrides.byCategory, categoryId), {});
}

bool allows(const std::vector<std::string_view>& permissions, std::string_view name) {
    return holds(permissions, "Administrator") || holds(permissions, name);
}

PermissionEvaluator::PermissionEvaluator(std::shared_ptr<ServerRepository> servers,
                                         std::shared_ptr<ChannelRepository> channels,
                                         std::shared_ptr<MemberRepository> members,
                                         std::shared_ptr<RoleRepository> roles,
                                         std::shared_ptr<OverrideRepository> overrides)
    : servers_(std::move(servers)),
      channels_(std::move(channels)),
      members_(std::move(members)),
      roles_(std::move(roles)),
      overrides_(std::move(overrides)) {}

std::expected<std::optional<MemberPermissions>, db::DbError> PermissionEvaluator::forMember(
    std::int64_t serverId, std::int64_t userId) const {
    auto view = servers_->findForMember(serverId, userId);
    if (!view) return std::unexpected(view.error());
    // Membership is settled first, so a non-member costs a single query and is reported as
    // nothing, not as an error.
    if (!*view) return std::nullopt;
    auto roleIds = roles_->heldRoleIds(serverId, userId);
    if (!roleIds) return std::unexpected(roleIds.error());
    auto overrides = overrides_->serverRules(serverId);
    if (!overrides) return std::unexpected(overrides.error());
    // This must come before the return, which moves the view holding ownerId and roleGrants.
    auto server = serverPermissions((*view)->server.ownerId == userId, (*view)->roleGrants);
    return MemberPermissions{
        std::move(**view), {userId, std::move(*roleIds)}, std::move(server), std::move(*overrides)};
}

namespace {

// What decides who sees what in one server, read once for all its members.
struct Audience {
    std::vector<MemberRow> members;
    std::vector<RoleRow> roles;
    ServerOverrides overrides;
};

std::expected<Audience, db::DbError> loadAudience(MemberRepository& members, OverrideRepository& overrides,
                                                  std::int64_t serverId) {
    auto memberRows = members.members(serverId);
    if (!memberRows) return std::unexpected(memberRows.error());
    auto roles = members.roles(serverId);
    if (!roles) return std::unexpected(roles.error());
    auto rules = overrides.serverRules(serverId);
    if (!rules) return std::unexpected(rules.error());
    return Audience{std::move(*memberRows), std::move(*roles), std::move(*rules)};
}

// Rebuilds in memory the server-wide list that forMember() gets from roleGrants. The two must
// agree, or viewer lists would differ from what the member is allowed.
std::vector<std::string_view> serverWideOf(const MemberRow& member, const std::vector<RoleRow>& roles) {
    std::vector<std::string> grants;
    for (const auto& role : roles) {
        // The built-in role is not in roleIds, so it is matched by its flag; without that test,
        // members with no assigned role would contribute no grants at all.
        if (role.isSystemDefault || std::ranges::find(member.roleIds, role.id) != member.roleIds.end())
            grants.insert(grants.end(), role.permissions.begin(), role.permissions.end());
    }
    return serverPermissions(member.isOwner, grants);
}

// Takes the server-wide list ready-made so that a caller checking several channels can compute it
// once per member.
bool mayView(const Audience& audience, const MemberRow& member, const std::vector<std::string_view>& server,
             const ChannelRow& channel) {
    const OverrideSubject subject{member.userId, member.roleIds};
    return allows(evaluate(server, subject, audience.overrides, channel), "ViewChannel");
}

}  // namespace

std::expected<std::map<std::int64_t, std::set<std::int64_t>>, db::DbError>
PermissionEvaluator::viewersByChannel(std::int64_t serverId) const {
    auto channels = channels_->channels(serverId);
    if (!channels) return std::unexpected(channels.error());
    auto audience = loadAudience(*members_, *overrides_, serverId);
    if (!audience) return std::unexpected(audience.error());

    std::map<std::int64_t, std::set<std::int64_t>> viewers;
    // Creates an empty set for every channel up front, so a channel nobody may view still has an
    // entry and callers can look up any listed id.
    for (const auto& channel : *channels) viewers[channel.id];
    for (const auto& member : audience->members) {
        // Computed outside the channel loop because it does not depend on the channel: 100 members
        // and 20 channels take 100 role scans instead of 2000.
        const auto server = serverWideOf(member, audience->roles);
        for (const auto& channel : *channels) {
            if (mayView(*audience, member, server, channel)) viewers[channel.id].insert(member.userId);
        }
    }
    return viewers;
}

std::expected<std::vector<std::int64_t>, db::DbError> PermissionEvaluator::viewersOf(
    const ChannelRow& channel) const {
    auto audience = loadAudience(*members_, *overrides_, channel.serverId);
    if (!audience) return std::unexpected(audience.error());
    std::vector<std::int64_t> viewers;
    for (const auto& member : audience->members) {
        // The result keeps the order in which the repository returned the members.
        if (mayView(*audience, member, serverWideOf(member, audience->roles), channel))
            viewers.push_back(member.userId);
    }
    return viewers;
}

}  // namespace parlune::service::servers
