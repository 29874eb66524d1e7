/*
 * Starts a service with the server routes on, signs up two people, creates a server as the first
 * and adds the second, so a test begins with two members and known channel ids. The HTTP helpers
 * act as a given person through the routes, while join, sql, count and writeHistory go straight to
 * the repository or database. The constructor's steps feed each other: the accounts come first,
 * then serverId_, then the membership and the channel ids.
 */
#pragma once

// A server with an owner and a member, for the message route tests: people, the "general" channel, and
// quick ways to write history and take permissions away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts_test_support.h"
#include "http/json_util.h"
#include "servers/server_repository.h"

namespace parlune::service::testkit {

// Turns an id in its API text form into the row id that SQL needs. Text that is not an id makes
// value() throw, which fails the running test.
inline std::int64_t toRowId(const std::string& text) {
    return http::idFromString(text).value();
}

class MessagesFixture : public ::testing::Test {
  protected:
    struct Person {
        std::string id;
        std::string token;
        [[nodiscard]] std::int64_t rowId() const { return toRowId(id); }
    };

    MessagesFixture() : service_(withServers()) {
        owner_ = signUp("owner");
        member_ = signUp("member");
        const auto created = service_.call(boost::beast::http::verb::post, "/api/servers", owner_.token,
                                           boost::json::object{{"name", "Night Owls"}});
        EXPECT_EQ(created.status, 201U) << created.body;
        serverId_ = std::string(created.json().at("id").as_string());
        // join reads serverId_, so the id must be stored first.
        join(member_);
        const auto channels = get(owner_, "/api/servers/" + serverId_ + "/channels").as_array();
        // The channels are picked by position, not by name: the first one listed becomes general_,
        // the second voice_.
        general_ = std::string(channels.at(0).at("id").as_string());
        voice_ = std::string(channels.at(1).at("id").as_string());
    }

    static AccountsServer::Options withServers() {
        AccountsServer::Options options;
        options.withServers = true;
        return options;
    }

    Person signUp(const std::string& username) {
        const auto auth = service_.registerUser(username);
        return {std::string(auth.at("user").at("id").as_string()),
                std::string(auth.at("accessToken").as_string())};
    }
    // Returns void because ASSERT_TRUE leaves the function with a bare return on failure.
    void join(const Person& person) {
        auto servers = service_.server().app().context().services.find<servers::ServerRepository>();
        ASSERT_TRUE(servers && servers->addMember(toRowId(serverId_), person.rowId()));
    }

    // Runs SQL the routes do not offer; answers the last inserted row id.
    template <typename... Values>
    std::int64_t sql(std::string_view text, const Values&... values) {
        return runSql(service_.server(), text, values...);
    }
    // Reads the first column of the first row, so the query should answer a single number. The
    // answer is -1 when the text does not prepare or yields no row, which no real COUNT can equal.
    std::int64_t count(std::string_view text) {
        auto lease = service_.server().app().context().database.lease();
        auto statement = lease->prepare(text);
        if (!statement || !*statement->step()) return -1;
        return statement->columnInt64(0);
    }

    // Writes `n` messages by `author` straight to storage, one second apart on 1 January 2000 (long before
    // anyone joined); answers their ids, oldest first.
    std::vector<std::string> writeHistory(const std::string& channelId, const Person& author, int n) {
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i) {
            char at[32];
            // The index is split into hours, minutes and seconds: 3661 gives 01:01:01. Values from
            // 86400 up would pass 23 hours and stop being valid times.
            std::snprintf(at, sizeof at, "2000-01-01T%02d:%02d:%02d.000Z", i / 3600, (i / 60) % 60, i % 60);
            ids.push_back(http::idToString(sql(
                "INSERT INTO messages (channel_id, author_id, content, created_at) VALUES (?1, ?2, ?3, ?4)",
                toRowId(channelId), author.rowId(), "message " + std::to_string(i), std::string(at))));
        }
        return ids;
    }

    // Takes `permission` from the server's built-in role; the owner keeps every permission.
    void revokeFromEveryone(const std::string& permission) {
        // The subquery matches every role row of this server, so a custom role holding the
        // permission loses it too. Other servers keep theirs.
        sql("DELETE FROM role_permissions WHERE permission = ?1"
            " AND role_id IN (SELECT id FROM roles WHERE server_id = ?2)",
            permission, toRowId(serverId_));
    }

    HttpResult call(boost::beast::http::verb method, const Person& who, const std::string& path,
                    const boost::json::value& body = nullptr) {
        return service_.call(method, path, who.token, body);
    }
    boost::json::value get(const Person& who, const std::string& path) {
        const auto answer = service_.call(boost::beast::http::verb::get, path, who.token);
        EXPECT_EQ(answer.status, 200U) << path << ": " << answer.body;
        // After a failed status the caller gets a JSON null, so a following as_array() throws
        // instead of reading an error body as data.
        return answer.status == 200U ? answer.json() : boost::json::value();
    }
    HttpResult send(const Person& who, const std::string& channelId, const boost::json::value& body) {
        return call(boost::beast::http::verb::post, who, "/api/channels/" + channelId + "/messages", body);
    }
    std::string sendText(const Person& who, const std::string& channelId, const std::string& content) {
        const auto answer = send(who, channelId, boost::json::object{{"content", content}});
        EXPECT_EQ(answer.status, 201U) << answer.body;
        // An empty id means the message was not created; the failure has already been recorded.
        return answer.status == 201U ? std::string(answer.json().at("id").as_string()) : std::string();
    }

    static std::vector<std::string> idsOf(const boost::json::value& messages) {
        std::vector<std::string> ids;
        for (const auto& message : messages.as_array()) ids.emplace_back(message.at("id").as_string());
        return ids;
    }

    AccountsServer service_;
    Person owner_;
    Person member_;
    std::string serverId_;
    std::string general_;
    std::string voice_;
};

}  // namespace parlune::service::testkit
