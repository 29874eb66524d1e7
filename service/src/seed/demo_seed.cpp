#include "seed/demo_seed.h"

#include <array>
#include <memory>

#include "auth/accounts.h"
#include "http/json_util.h"
#include "seed/social_seed.h"
#include "servers/server_repository.h"

namespace parlune::service::seed {
namespace {

struct DemoPerson {
    const char* username;
    const char* displayName;
};

constexpr std::array<DemoPerson, 3> kPeople = {{
    {"deniz", "Deniz Aydın"},
    {"ada", "Ada Kaya"},
    {"mert", "Mert Demir"},
}};

constexpr const char* kServerName = "Parlune Lounge";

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
    if (!servers) return std::unexpected("the servers domain is not registered");

    std::vector<std::int64_t> userIds;
    for (const auto& person : kPeople) {
        auto created =
            auth::createUser(context.database, {.username = person.username,
                                                .email = std::string(person.username) + "@demo.parlune.test",
                                                .password = password,
                                                .displayName = person.displayName});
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
    for (std::size_t i = 1; i < userIds.size(); ++i) {
        if (auto ok = servers->addMember(server->id, userIds[i]); !ok) {
            return std::unexpected("cannot add a demo member: " + ok.error().message);
        }
    }
    if (auto ok = seedSocial(context, userIds); !ok) return std::unexpected(ok.error());
    return demoAccounts();
}

}  // namespace parlune::service::seed
