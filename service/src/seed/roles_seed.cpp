/*
 * Gives the demo server two roles, hands each to one member and adds a text channel that is hidden
 * from everybody but the moderators. The steps build on each other: a role's id is needed to
 * assign it and to name it in the channel's rules, and the channel has to exist before rules can
 * be attached to it. The first step that fails ends the call with a message saying which one it
 * was.
 */
#include "seed/roles_seed.h"

#include "servers/channel_repository.h"
#include "servers/override_repository.h"
#include "servers/role_repository.h"

namespace parlune::service::seed {
namespace {

constexpr std::int64_t kModsChannelPosition = 3;  // after general, announcements and random

std::string failed(const std::string& what, const db::DbError& error) {
    return "cannot " + what + ": " + error.message;
}

}  // namespace

std::expected<void, std::string> seedDemoRoles(app::AppContext& context, std::int64_t serverId,
                                               std::int64_t moderatorId, std::int64_t crewId) {
    auto roles = context.services.find<servers::RoleRepository>();
    auto overrides = context.services.find<servers::OverrideRepository>();
    auto channels = context.services.find<servers::ChannelRepository>();
    if (!roles || !overrides || !channels) return std::unexpected("the servers domain is not registered");

    // Created first, so the crew role lands below it.
    auto moderators = roles->create(serverId, "Moderators");
    if (!moderators) return std::unexpected(failed("create the moderators role", moderators.error()));
    const servers::RoleChanges moderatorSettings{
        .name = std::nullopt,
        .colorHex = std::optional<std::string>("#E67E22"),
        .permissions = std::vector<std::string>{"ManageMessages", "KickMembers", "MuteMembers",
                                                "TimeoutMembers", "ManageRoles"},
        .displaySeparately = true,
        .mentionable = true};
    if (auto ok = roles->update(moderators->id, moderatorSettings); !ok)
        return std::unexpected(failed("set up the moderators role", ok.error()));
    auto crew = roles->create(serverId, "Crew");
    if (!crew) return std::unexpected(failed("create the crew role", crew.error()));
    if (auto ok = roles->setMemberRoles(serverId, moderatorId, {moderators->id}); !ok)
        return std::unexpected(failed("assign the moderators role", ok.error()));
    if (auto ok = roles->setMemberRoles(serverId, crewId, {crew->id}); !ok)
        return std::unexpected(failed("assign the crew role", ok.error()));

    auto categories = channels->categories(serverId);
    // The emptiness check guards front() below; a failed read and an empty list give the same
    // message.
    if (!categories || categories->empty()) return std::unexpected("the demo server has no text category");
    auto mods = channels->createChannel(
        {serverId, categories->front().id, "mods", "text", "Moderators only", kModsChannelPosition});
    if (!mods) return std::unexpected(failed("create the moderators' channel", mods.error()));
    // Two rules work as a pair: the first takes ViewChannel from everyone, the second gives it
    // back to the moderators role. The crew role has no rule of its own here, so its member falls
    // under the first one. Without the second rule the moderators role would have nothing to lift
    // the general denial.
    const std::vector<servers::OverrideRule> rules{
        {servers::OverrideTarget::everyone, std::nullopt, std::nullopt, {}, {"ViewChannel"}},
        {servers::OverrideTarget::role, moderators->id, std::nullopt, {"ViewChannel"}, {}},
    };
    if (auto ok = overrides->replace(serverId, servers::OverrideSurface::channel, mods->id, rules); !ok)
        return std::unexpected(failed("restrict the moderators' channel", ok.error()));
    return {};
}

}  // namespace parlune::service::seed
