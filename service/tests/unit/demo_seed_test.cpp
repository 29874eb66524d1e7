#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "seed/demo_seed.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;

TEST(DemoSeed, FillsAnEmptyStoreOnceWithAccountsThatShareAServer) {
    FullService service;
    auto& context = service.server().app().context();

    const auto first = seed::seedDemo(context, "demo-password");
    ASSERT_TRUE(first.has_value()) << first.error();
    ASSERT_EQ(first->size(), 3U);
    const auto again = seed::seedDemo(context, "demo-password");
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(again->size(), first->size());

    std::vector<std::string> serverIds;
    std::map<std::string, std::string> tokens;
    for (const auto& account : *first) {
        const auto login = service.callJson(
            verb::post, "/api/auth/login", {},
            boost::json::object{{"identifier", account.username}, {"password", "demo-password"}});
        ASSERT_EQ(login.status, 200U) << account.username << ": " << login.body;
        const auto token = std::string(login.json().at("accessToken").as_string());
        tokens[account.username] = token;
        const auto servers = service.call(verb::get, "/api/servers", token).json().as_array();
        ASSERT_EQ(servers.size(), 1U) << account.username << " belongs to one server, seeded once";
        EXPECT_EQ(servers[0].at("memberCount").as_int64(), 3);
        serverIds.emplace_back(servers[0].at("id").as_string());
    }
    EXPECT_EQ(serverIds.front(), serverIds.back());

    // The server shows something to open: categories holding text and voice channels.
    const auto& token = tokens[first->front().username];
    const auto base = "/api/servers/" + serverIds.front();
    EXPECT_EQ(service.call(verb::get, base + "/channels/categories", token).json().as_array().size(), 3U);
    std::map<std::string, int> kinds;
    const auto channels = service.call(verb::get, base + "/channels", token).json();
    for (const auto& channel : channels.as_array()) {
        EXPECT_FALSE(channel.at("categoryId").is_null());
        ++kinds[std::string(channel.at("type").as_string())];
    }
    EXPECT_GE(kinds["text"], 3);
    EXPECT_GE(kinds["voice"], 2);

    // ada moderates and reads "mods"; mert, of the crew, does not see it.
    const auto roles = service.call(verb::get, base + "/roles", token).json().as_array();
    ASSERT_GE(roles.size(), 3U);
    EXPECT_EQ(roles[0].at("name"), boost::json::value("Moderators"));
    EXPECT_EQ(roles[0].at("mentionable"), boost::json::value(true));
    EXPECT_EQ(roles[0].at("displaySeparately"), boost::json::value(true));
    EXPECT_EQ(roles[1].at("name"), boost::json::value("Crew"));
    const auto seesMods = [&](const std::string& username) {
        const auto list = service.call(verb::get, base + "/channels", tokens[username]).json().as_array();
        return std::ranges::any_of(list, [](const auto& channel) { return channel.at("name") == "mods"; });
    };
    EXPECT_TRUE(seesMods("deniz"));
    EXPECT_TRUE(seesMods("ada"));
    EXPECT_FALSE(seesMods("mert"));

    // deniz and ada are friends with a direct conversation; mert has asked deniz.
    const auto overview = service.call(verb::get, "/api/friends", tokens["deniz"]).json();
    ASSERT_EQ(overview.at("friends").as_array().size(), 1U);
    EXPECT_EQ(overview.at("friends").at(0).at("username"), boost::json::value("ada"));
    const auto conversations = service.call(verb::get, "/api/conversations", tokens["deniz"]).json();
    ASSERT_EQ(conversations.as_array().size(), 1U);
    EXPECT_EQ(overview.at("friends").at(0).at("directConversationId"), conversations.at(0).at("id"));
    EXPECT_EQ(overview.at("incomingRequests").at(0).at("user").at("username"), boost::json::value("mert"));
    const auto unread = service.call(verb::get, "/api/notifications/unread-count", tokens["deniz"]).json();
    EXPECT_EQ(unread.at("unreadCount").as_int64(), 2);
}

}  // namespace
}  // namespace parlune::service::testkit
