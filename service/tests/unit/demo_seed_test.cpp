#include <gtest/gtest.h>

#include <map>

#include "accounts_test_support.h"
#include "seed/demo_seed.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;

TEST(DemoSeed, FillsAnEmptyStoreOnceWithAccountsThatShareAServer) {
    AccountsServer::Options options;
    options.withServers = true;
    AccountsServer service(options);
    auto& context = service.server().app().context();

    const auto first = seed::seedDemo(context, "demo-password");
    ASSERT_TRUE(first.has_value()) << first.error();
    ASSERT_EQ(first->size(), 3U);
    const auto again = seed::seedDemo(context, "demo-password");
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(again->size(), first->size());

    std::vector<std::string> serverIds;
    for (const auto& account : *first) {
        const auto login = service.call(
            verb::post, "/api/auth/login", {},
            boost::json::object{{"identifier", account.username}, {"password", "demo-password"}});
        ASSERT_EQ(login.status, 200U) << account.username << ": " << login.body;
        const auto token = std::string(login.json().at("accessToken").as_string());
        const auto servers = service.call(verb::get, "/api/servers", token).json().as_array();
        ASSERT_EQ(servers.size(), 1U) << account.username << " belongs to one server, seeded once";
        EXPECT_EQ(servers[0].at("memberCount").as_int64(), 3);
        serverIds.emplace_back(servers[0].at("id").as_string());
    }
    EXPECT_EQ(serverIds.front(), serverIds.back());

    // The server shows something to open: categories holding text and voice channels.
    const auto login = service.call(
        verb::post, "/api/auth/login", {},
        boost::json::object{{"identifier", first->front().username}, {"password", "demo-password"}});
    const auto token = std::string(login.json().at("accessToken").as_string());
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
}

}  // namespace
}  // namespace parlune::service::testkit
