/*
 * Seeds a fresh service with the demo data and checks what comes of it. The first test calls
 * seedDemo twice to show that a second run adds nothing, then logs in as each account and looks at
 * servers, channels, roles, friends and notifications over the HTTP routes. The second reads the
 * message history with plain SQL through rowsOf, checks over HTTP that nothing is unread, and
 * compares two separately seeded services. Each test builds its own FullService, so no data
 * carries over.
 */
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
    // The second run has to succeed and report as many accounts as the first, rather than fail or
    // return an empty list.
    const auto again = seed::seedDemo(context, "demo-password");
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(again->size(), first->size());

    std::vector<std::string> serverIds;
    std::map<std::string, std::string> tokens;
    for (const auto& account : *first) {
        // Logging in proves that the accounts were stored with the password handed to seedDemo.
        const auto login = service.callJson(
            verb::post, "/api/auth/login", {},
            boost::json::object{{"identifier", account.username}, {"password", "demo-password"}});
        ASSERT_EQ(login.status, 200U) << account.username << ": " << login.body;
        const auto token = std::string(login.json().at("accessToken").as_string());
        tokens[account.username] = token;
        const auto servers = service.call(verb::get, "/api/servers", token).json().as_array();
        // Had the second seeding not recognised the first, two servers would show up here.
        ASSERT_EQ(servers.size(), 1U) << account.username << " belongs to one server, seeded once";
        EXPECT_EQ(servers[0].at("memberCount").as_int64(), 5) << "three people and two bots";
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
    // operator[] yields 0 for a kind that was not seen, so a missing kind fails the comparison
    // instead of throwing.
    EXPECT_GE(kinds["text"], 3);
    EXPECT_GE(kinds["voice"], 2);

    // ada moderates and reads "mods"; mert, of the crew, does not see it.
    const auto roles = service.call(verb::get, base + "/roles", token).json().as_array();
    // Roles are checked by position, so their order in the answer matters: Moderators first, then
    // Crew.
    ASSERT_GE(roles.size(), 3U);
    EXPECT_EQ(roles[0].at("name"), boost::json::value("Moderators"));
    EXPECT_EQ(roles[0].at("mentionable"), boost::json::value(true));
    EXPECT_EQ(roles[0].at("displaySeparately"), boost::json::value(true));
    EXPECT_EQ(roles[1].at("name"), boost::json::value("Crew"));
    // Lists the channels as the given user. A channel the user may not see is left out of the
    // answer, so the check is whether the name is there at all.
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
    EXPECT_EQ(conversations.at(0).at("lastMessage").at("authorDisplayName"), boost::json::value("Ada Kaya"));
    EXPECT_EQ(overview.at("incomingRequests").at(0).at("user").at("username"), boost::json::value("mert"));
    const auto unread = service.call(verb::get, "/api/notifications/unread-count", tokens["deniz"]).json();
    EXPECT_EQ(unread.at("unreadCount").as_int64(), 2);
}

// One line per row of `sql`, its columns joined by '|'.
std::vector<std::string> rowsOf(FullService& service, std::string_view sql) {
    auto lease = service.server().app().context().database.lease();
    auto statement = lease->prepare(sql);
    EXPECT_TRUE(statement.has_value()) << sql;
    std::vector<std::string> rows;
    while (statement && *statement->step()) {
        std::string row;
        for (int i = 0; i < statement->columnCount(); ++i)
            row += (statement->columnIsNull(i) ? std::string("-") : statement->columnText(i)) + '|';
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(DemoSeed, TheLoungeHasWeeksOfSteadyHistoryThatNobodyHasLeftUnread) {
    FullService service;
    ASSERT_TRUE(seed::seedDemo(service.server().app().context(), "demo-password"));

    // The inner join drops channels without messages, so this also shows that no channel besides
    // these two has any.
    EXPECT_EQ(rowsOf(service,
                     "SELECT c.name, count(*) FROM messages m JOIN channels c ON c.id = m.channel_id"
                     " GROUP BY c.name ORDER BY c.name"),
              (std::vector<std::string>{"general|3000|", "random|20|"}));
    // Newer ids are never older in time; replies quote an earlier message of the same channel.
    EXPECT_TRUE(rowsOf(service,
                       "SELECT a.id FROM messages a JOIN messages b ON b.channel_id = a.channel_id"
                       " AND b.id = (SELECT min(id) FROM messages WHERE channel_id = a.channel_id"
                       " AND id > a.id) WHERE b.created_at < a.created_at")
                    .empty());
    // The query selects replies that break the rule, so an empty result is the pass. The >= also
    // catches a message that replies to itself; messages without a reply drop out, since NULL
    // joins to nothing.
    EXPECT_TRUE(rowsOf(service,
                       "SELECT m.id FROM messages m JOIN messages q ON q.id = m.reply_to_message_id"
                       " WHERE q.channel_id <> m.channel_id OR q.id >= m.id")
                    .empty());
    // In turn: replies, texts with a line break (char(10)), mentions of the form <@...> and links.
    for (const auto* kind : {"reply_to_message_id IS NOT NULL", "content LIKE '%' || char(10) || '%'",
                             "content LIKE '%<@%>%'", "content LIKE '%https://%'"}) {
        const auto found = rowsOf(service, "SELECT count(*) FROM messages WHERE " + std::string(kind));
        EXPECT_NE(found.front(), "0|") << kind;
    }
    EXPECT_EQ(rowsOf(service, "SELECT count(DISTINCT author_id) FROM messages"),
              std::vector<std::string>{"3|"});
    // SQLite returns a comparison as 1 or 0, so the row reads "1|" when the first and last message
    // lie at least 19 days apart.
    const auto span = rowsOf(service,
                             "SELECT julianday(max(created_at)) - julianday(min(created_at)) >= 19"
                             " FROM messages");
    EXPECT_EQ(span, std::vector<std::string>{"1|"}) << "spread over about twenty days";

    // Read states belong to a user, so each account logs in and is asked separately.
    for (const auto* person : {"deniz", "ada", "mert"}) {
        const auto login =
            service.callJson(verb::post, "/api/auth/login", {},
                             boost::json::object{{"identifier", person}, {"password", "demo-password"}});
        const auto token = std::string(login.json().at("accessToken").as_string());
        const auto serverId =
            std::string(service.call(verb::get, "/api/servers", token).json().at(0).at("id").as_string());
        const auto states =
            service.call(verb::get, "/api/servers/" + serverId + "/read-states", token).json();
        for (const auto& state : states.as_array()) EXPECT_EQ(state.at("unreadCount"), 0) << person;
    }

    // Every start writes the same history.
    FullService other;
    ASSERT_TRUE(seed::seedDemo(other.server().app().context(), "demo-password"));
    // Ids are compared as well as texts, so both services must give channels, authors and messages
    // the same ids; created_at is not among the columns.
    const auto* what = "SELECT channel_id, author_id, content, reply_to_message_id FROM messages ORDER BY id";
    EXPECT_EQ(rowsOf(service, what), rowsOf(other, what));
}

}  // namespace
}  // namespace parlune::service::testkit
