/*
 * Builds a running service with a small set of accounts and lets the conversation tests act as
 * them. The setup writes friendships and blocks through the repositories and makes the server
 * through its route; the tests then send requests with an account's token. Answers are reduced to
 * ids, or to the payloads of one hub event, so that they can be compared directly. Hub clients
 * have to be opened before the action whose events they should catch.
 */
#pragma once

// The social graph of SocialService and a few more people, for the conversation route tests: lea is
// deniz's friend too, kai is deniz's friend but has blocked him, and noa and sam share deniz's server
// "Commons" without being his friends (sam takes direct messages from friends only).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hub_test_client.h"
#include "servers/server_repository.h"
#include "social_test_support.h"

namespace parlune::service::testkit {

class ConversationsFixture : public ::testing::Test {
  protected:
    using verb = boost::beast::http::verb;
    using Account = FullService::Account;

    using Event = HubTestClient::Event;

    // The accounts exist by the time this body runs, as members are initialised first. It uses
    // EXPECT because gtest's ASSERT cannot be used in a constructor; a failed step is reported,
    // but the test still runs.
    ConversationsFixture() {
        auto friends = service.repository<friends::FriendRepository>();
        EXPECT_TRUE(friends->addFriendship(id(deniz), id(lea), "2026-01-07T10:00:00.000Z"));
        EXPECT_TRUE(friends->addFriendship(id(kai), id(deniz), "2026-01-07T10:00:00.000Z"));
        EXPECT_TRUE(friends->addBlock(id(kai), id(deniz), "2026-01-08T10:00:00.000Z"));
        const auto commons =
            call(verb::post, "/api/servers", deniz, boost::json::object{{"name", "Commons"}});
        EXPECT_EQ(commons.status, 201U) << commons.body;
        const auto serverId = http::idFromString(commons.json().at("id").as_string()).value_or(0);
        auto servers = service.repository<servers::ServerRepository>();
        // Added through the repository, so neither has to accept an invitation.
        for (const auto* member : {&noa, &sam}) EXPECT_TRUE(servers->addMember(serverId, id(*member)));
        const auto closed = call(verb::patch, "/api/users/me", sam,
                                 boost::json::object{{"allowDirectMessagesFromNonFriends", false}});
        EXPECT_EQ(closed.status, 200U) << closed.body;
    }

    static std::int64_t id(const Account& account) { return SocialService::id(account); }
    static std::string idText(std::int64_t rowId) { return http::idToString(rowId); }
    static std::string path(std::int64_t conversationId, std::string_view rest = {}) {
        return "/api/conversations/" + idText(conversationId) + std::string(rest);
    }

    [[nodiscard]] HttpResult call(verb method, const std::string& target, const Account& as,
                                  const boost::json::value& body = nullptr) const {
        // Null stands for no body, so a literal JSON null cannot be sent with this helper.
        if (body.is_null()) return service.call(method, target, as.accessToken);
        return service.callJson(method, target, as.accessToken, body);
    }
    // Sends `content` as `as`; answers the new message's id.
    std::string send(const Account& as, std::int64_t conversationId, const std::string& content) {
        const auto sent = call(verb::post, path(conversationId, "/messages"), as,
                               boost::json::object{{"content", content}});
        EXPECT_EQ(sent.status, 201U) << sent.body;
        // An empty string after a failure, which has already been reported; a path built from it
        // will not name a message.
        return sent.status == 201U ? std::string(sent.json().at("id").as_string()) : std::string();
    }
    boost::json::value summary(const Account& as, std::int64_t conversationId) {
        const auto answer = call(verb::get, path(conversationId), as);
        EXPECT_EQ(answer.status, 200U) << answer.body;
        // Null after a failure; at() on it throws, which ends the test at that point.
        return answer.status == 200U ? answer.json() : boost::json::value();
    }
    static std::vector<std::string> userIds(const boost::json::value& members) {
        std::vector<std::string> ids;
        for (const auto& member : members.as_array()) ids.emplace_back(member.at("userId").as_string());
        return ids;
    }

    // May answer null, and EXPECT does not stop the caller, so a test has to check the pointer
    // before using it. The caller owns the client.
    std::unique_ptr<HubTestClient> hubOf(const Account& account) {
        auto client = HubTestClient::open(service.server(), account.accessToken);
        EXPECT_TRUE(client);
        return client;
    }
    // Keeps the order of arrival and any repeats, so comparing with a vector also checks how often
    // an event came.
    static std::vector<boost::json::value> named(const std::vector<Event>& events, std::string_view name) {
        std::vector<boost::json::value> payloads;
        for (const auto& event : events)
            if (event.name == name) payloads.push_back(event.payload);
        return payloads;
    }

    // Must stay first: the references below point into it, and members are initialised in the
    // order they are declared.
    SocialService social;
    FullService& service = social.service;
    const Account& deniz = social.deniz;
    const Account& ada = social.ada;
    const Account& mert = social.mert;
    const Account& eve = social.eve;
    const Account& zoe = social.zoe;
    // These four sign up through service, so they must come after it.
    Account lea = service.signUp("lea");
    Account kai = service.signUp("kai");
    Account noa = service.signUp("noa");
    Account sam = service.signUp("sam");
};

}  // namespace parlune::service::testkit
