/*
 * Fills a store with demo content: accounts, a server with extra channels, roles, history, bots
 * and social data. seedDemo creates the accounts first, since the later steps need their ids, and
 * treats the first username being taken as a sign that the work was done before. seedDemoInvite
 * runs separately and finds the owner and server again in the store, so it also works on a start
 * where seedDemo added nothing. Both need the servers domain registered beforehand and report
 * failures as text.
 */
#include "seed/demo_seed.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "auth/accounts.h"
#include "http/json_util.h"
#include "invites/invite_repository.h"
#include "seed/bot_seed.h"
#include "seed/history_seed.h"
#include "seed/roles_seed.h"
#include "seed/social_seed.h"
#include "servers/channel_repository.h"
#include "servers/server_repository.h"
#include "users/sqlite_user_repository.h"

namespace parlune::service::seed {
namespace {

struct DemoPerson {
    const char* username;
    const char* displayName;
};

// The order carries meaning: the first person owns the server and is the one whose existence marks
// a seeded store, and the second and third are passed to seedDemoRoles. There must be at least
// three.
constexpr std::array<DemoPerson, 3> kPeople = {{
    {"deniz", "Deniz Aydın"},
    {"ada", "Ada Kaya"},
    {"mert", "Mert Demir"},
}};

constexpr const char* kServerName = "Parlune Lounge";

// Channels added to the ones every new server starts with (a text and a voice category), and a third
// category of both kinds.
struct DemoChannel {
    const char* name;
    const char* type;
    // Null when the channel has no topic.
    const char* topic;
};
constexpr std::array<DemoChannel, 2> kExtraTextChannels = {{
    {"announcements", "text", "News about the lounge"},
    {"random", "text", nullptr},
}};
constexpr DemoChannel kExtraVoiceChannel = {"Gaming", "voice", nullptr};
constexpr const char* kProjectCategory = "Projects";
constexpr std::array<DemoChannel, 2> kProjectChannels = {{
    {"ideas", "text", "Pitch what we build next"},
    {"Pairing Room", "voice", nullptr},
}};

// Relies on the categories a new server starts with, so it must run after the server is created. A
// failed read and fewer than two categories give the same error.
std::expected<void, std::string> addDemoChannels(servers::ChannelRepository& channels,
                                                 std::int64_t serverId) {
    auto categories = channels.categories(serverId);
    if (!categories || categories->size() < 2)
        return std::unexpected("the demo server has no default categories");
    const auto add = [&](std::int64_t categoryId, const DemoChannel& channel,
                         std::int64_t position) -> std::expected<void, std::string> {
        // The null check comes first because a std::string can't be built from a null pointer.
        auto topic = channel.topic ? std::optional<std::string>(channel.topic) : std::nullopt;
        auto created =
            channels.createChannel({serverId, categoryId, channel.name, channel.type, topic, position});
        if (!created) return std::unexpected("cannot create a demo channel: " + created.error().message);
        return {};
    };
    // The defaults are told apart only by their place in the list: text first, voice second. A
    // change in that order would put the extra channels under the wrong category.
    const auto textCategory = (*categories)[0].id;
    const auto voiceCategory = (*categories)[1].id;
    std::int64_t position = 1;  // after the default channel
    // Gives announcements position 1 and random position 2.
    for (const auto& channel : kExtraTextChannels) {
        if (auto ok = add(textCategory, channel, position++); !ok) return ok;
    }
    // Positions count within a category, so 1 is free here although the text category uses it as
    // well.
    if (auto ok = add(voiceCategory, kExtraVoiceChannel, 1); !ok) return ok;
    auto projects = channels.createCategory(serverId, kProjectCategory, 2);
    if (!projects) return std::unexpected("cannot create a demo category: " + projects.error().message);
    // The new category has no default channel, so numbering begins at 0: ideas gets 0 and Pairing
    // Room 1.
    position = 0;
    for (const auto& channel : kProjectChannels) {
        if (auto ok = add(projects->id, channel, position++); !ok) return ok;
    }
    return {};
}

// Built from the constants and not from the store, so a first run and a repeated one answer the
// same list.
std::vector<DemoAccount> demoAccounts() {
    std::vector<DemoAccount> accounts;
    accounts.reserve(kPeople.size());
    for (const auto& person : kPeople) accounts.push_back({person.username, person.displayName});
    return accounts;
}

}  // namespace

std::expected<std::vector<DemoAccount>, std::string> seedDemo(app::AppContext& context,
                                                              const std::string& password) {
    auto servers = context.services.find<servers::ServerRepository>();
    auto channels = context.services.find<servers::ChannelRepository>();
    // Checked before anything is written, so a missing domain leaves the store as it was.
    if (!servers || !channels) return std::unexpected("the servers domain is not registered");

    std::vector<std::int64_t> userIds;
    for (const auto& person : kPeople) {
        auto created =
            auth::createUser(context.database, {.username = person.username,
                                                .email = std::string(person.username) + "@demo.parlune.test",
                                                .password = password,
                                                .displayName = person.displayName});
        // userIds is empty only while the first person is being created. A username taken at that
        // point ends the call early with success, and no second server or history is added. The
        // same error for a later person is a real failure, because an account has just been
        // created in this run.
        if (!created) {
            // The first account already there means the store was seeded (or used) before.
            if (userIds.empty() && created.error().code == "auth.username_taken") return demoAccounts();
            return std::unexpected("cannot create the demo account " + std::string(person.username) + ": " +
                                   created.error().message);
        }
        userIds.push_back(created->id);
    }

    auto server = servers->create(userIds.front(), kServerName);
    if (!server) return std::unexpected("cannot create the demo server: " + server.error().message);
    if (auto ok = addDemoChannels(*channels, server->id); !ok) return std::unexpected(ok.error());
    // Starts at 1 because the owner at index 0 is not added here. Their membership is left to
    // create, and seedDemoInvite depends on it when it looks for the server among those the owner
    // belongs to.
    for (std::size_t i = 1; i < userIds.size(); ++i) {
        if (auto ok = servers->addMember(server->id, userIds[i]); !ok) {
            return std::unexpected("cannot add a demo member: " + ok.error().message);
        }
    }
    // Comes after the loop above, so both users are already members when they are passed on.
    if (auto ok = seedDemoRoles(context, server->id, userIds[1], userIds[2]); !ok)
        return std::unexpected(ok.error());
    if (auto ok = seedHistory(context, server->id, userIds); !ok) return std::unexpected(ok.error());
    if (auto ok = seedBots(context, server->id); !ok) return std::unexpected(ok.error());
    if (auto ok = seedSocial(context, userIds); !ok) return std::unexpected(ok.error());
    return demoAccounts();
}

// Answers the fixed demo code, which stays the same from one start to the next. It expects
// seedDemo to have run on this store at some time.
std::expected<std::string, std::string> seedDemoInvite(app::AppContext& context) {
    auto servers = context.services.find<servers::ServerRepository>();
    auto invites = context.services.find<invites::InviteRepository>();
    if (!servers || !invites) return std::unexpected("the servers and invites domains are not registered");

    users::SqliteUserRepository users(context.database);
    auto owner = users.findByUsername(kPeople.front().username);
    if (!owner) return std::unexpected("cannot read the demo owner: " + owner.error().message);
    // Two layers: the outer result tells whether the query worked, the inner one whether the user
    // exists.
    if (!*owner) return std::unexpected("the demo accounts are missing");
    auto owned = servers->listForMember((*owner)->id);
    if (!owned) return std::unexpected("cannot read the demo server: " + owned.error().message);
    // The name alone is not enough, since the owner may also belong to somebody else's server with
    // the same name.
    const auto demo = std::ranges::find_if(*owned, [&](const servers::MemberView& view) {
        return view.server.name == kServerName && view.server.ownerId == (*owner)->id;
    });
    if (demo == owned->end()) return std::unexpected("the demo server is missing");

    const std::string code(kDemoInviteCode);
    // With neither an expiry nor a number of uses, the invite can be handed out again on every
    // start.
    const invites::NewInvite invite{.serverId = demo->server.id,
                                    .creatorId = (*owner)->id,
                                    .expiresAt = std::nullopt,
                                    .maxUses = std::nullopt,
                                    .createdAt = std::chrono::system_clock::now()};
    // A code already taken is the invite of an earlier start.
    if (auto created = invites->create(invite, code); !created)
        return std::unexpected("cannot create the demo invite: " + created.error().message);
    return code;
}

}  // namespace parlune::service::seed
