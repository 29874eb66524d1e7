// The chat hub on a running service, spoken to over HTTP and WebSocket.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <chrono>
#include <mutex>
#include <span>
#include <thread>

#include "auth/access_verifier.h"
#include "auth/jwt.h"
#include "hub/groups.h"
#include "hub/hub_domain.h"
#include "hub/hub_service.h"
#include "hub/keep_alive.h"
#include "hub_test_client.h"
#include "test_server.h"

namespace {

using namespace parlune::service;
using namespace std::chrono_literals;
namespace json = boost::json;
using boost::beast::http::verb;
using testkit::HubTestClient;
using testkit::TestServer;

constexpr std::string_view kSecret = "hub-test-secret-that-is-long-enough-to-sign";

auth::AccessTokenIssuer makeIssuer() {
    // Views the characters as raw bytes; the length comes from the string view, so no terminator
    // is counted.
    const std::span secret(reinterpret_cast<const unsigned char*>(kSecret.data()), kSecret.size());
    return *auth::AccessTokenIssuer::create(secret);
}

// What the auth domain provides in the running service, backed by the same token issuer.
class IssuerVerifier final : public auth::AccessVerifier {
  public:
    // Holds its own copy of the issuer. It carries the same secret as the fixture's, so tokens
    // from tokenFor pass here and anything else becomes an unauthorized error.
    explicit IssuerVerifier(auth::AccessTokenIssuer issuer) : issuer_(std::move(issuer)) {}
    [[nodiscard]] std::expected<auth::VerifiedAccess, http::ApiError> verify(
        std::string_view token) const override {
        auto claims = issuer_.verify(token);
        if (!claims) return std::unexpected(http::ApiError::unauthorized("The access token is not valid."));
        return auth::VerifiedAccess{claims->subject, claims->sessionId};
    }

  private:
    auth::AccessTokenIssuer issuer_;
};

// The headers a WebSocket opening request needs. Tests send them with a plain GET, so a refusal
// can be read as an ordinary HTTP status and body.
const testkit::Headers kUpgradeHeaders{{"Connection", "Upgrade"},
                                       {"Upgrade", "websocket"},
                                       {"Sec-WebSocket-Version", "13"},
                                       {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}};

json::value parsed(std::string_view text) {
    return json::parse(text);
}

// Waits for something another thread does; the bound only keeps a broken test from hanging.
template <typename Predicate>
bool eventually(Predicate done) {
    // 500 rounds of 10 ms give about five seconds, and the check after the loop covers a change
    // during the last sleep.
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

// Records arrive in order, so this also shows that nothing else was waiting: an unexpected event
// would be read in place of the completion and make the comparison false.
bool answersPing(HubTestClient& client) {
    client.invoke("Ping", std::nullopt, "p");
    return client.nextRecord() == parsed(R"({"type":3,"invocationId":"p"})");
}

// Runs a whole service with the hub in it. Constructing the server runs the setup callbacks, which
// fill in hub_ and install the rules, so a test body can use the hub at once. Tests act as clients
// through HubTestClient and as the other domains through hub_.
class HubServerTest : public ::testing::Test {
  protected:
    explicit HubServerTest(hub::HubOptions options = {}) : server_(domains(options)) {}

    std::vector<app::DomainSetup> domains(const hub::HubOptions& options) {
        // The order matters: the verifier is provided before the hub domain is set up, and
        // configureHub comes last because it looks up the service which the hub domain registers.
        return {
            [this](app::AppContext& context) {
                context.services.provide<auth::AccessVerifier>(std::make_shared<IssuerVerifier>(issuer_));
            },
            hub::domainWithOptions(options),
            [this](app::AppContext& context) { configureHub(context); },
        };
    }

    // Stands in for the domains that own the groups: ids starting with "secret" are off limits, and
    // conversations are only those starting with "dm-".
    void configureHub(app::AppContext& context) {
        hub_ = context.services.find<hub::HubService>();
        // An ASSERT macro returns from the function on failure, which is why this is a void
        // method; the lines below would otherwise dereference a null pointer.
        ASSERT_TRUE(hub_);
        // The user id is ignored, so the answer depends on the group id alone: "s1" is open to
        // everybody and "secret-s" to nobody.
        auto openUnlessSecret = [](const std::string&, const std::string& id) {
            return !id.starts_with("secret");
        };
        hub_->setGroupAccessRule(hub::GroupKind::server, openUnlessSecret);
        hub_->setGroupAccessRule(hub::GroupKind::channel, openUnlessSecret);
        hub_->setGroupAccessRule(hub::GroupKind::conversation, [](const std::string&, const std::string& id) {
            return id.starts_with("dm-");
        });
        // Builds the names from the id, so a test can work them out: "u1" becomes "useru1" and
        // "User u1", the values the typing test expects.
        hub_->setTypingProfileLookup([](const std::string& userId) -> std::optional<hub::TypingProfile> {
            return hub::TypingProfile{"user" + userId, "User " + userId};
        });
        hub_->addPresenceListener([this](const std::string& userId, bool connected) {
            // The listener is called from the running service while the test thread reads the list
            // through presence(), so both sides take this lock.
            const std::scoped_lock lock(presenceMutex_);
            presence_.push_back(userId + (connected ? ":online" : ":offline"));
        });
    }

    // The session id is derived from the user id, so two tokens for "u1" both belong to
    // "session-u1". Tests that need separate sessions for one user cannot get them from here.
    std::string tokenFor(const std::string& userId) {
        return issuer_.issue(userId, "session-" + userId).token;
    }

    // The client returned here has already completed the handshake. Tests about the handshake
    // itself construct HubTestClient directly instead. Callers check the pointer before using it.
    std::unique_ptr<HubTestClient> open(const std::string& userId) {
        return HubTestClient::open(server_, tokenFor(userId));
    }

    // Returns a copy made under the lock, so the caller can compare it while further events
    // arrive.
    std::vector<std::string> presence() {
        const std::scoped_lock lock(presenceMutex_);
        return presence_;
    }

    auth::AccessTokenIssuer issuer_ = makeIssuer();
    std::mutex presenceMutex_;
    std::vector<std::string> presence_;
    std::shared_ptr<hub::HubService> hub_;
    // Members are destroyed in reverse order, so the server goes first and a presence event raised
    // while it closes still finds the mutex and the list. For the same reason hub_ stands above
    // it: it is assigned while the server is being constructed, and a later initialiser would
    // reset it to null.
    TestServer server_;  // last: it calls back into the members above
};

TEST_F(HubServerTest, NegotiateNeedsAValidTokenInTheHeaderOrTheQuery) {
    const std::string token = tokenFor("u1");
    struct Case {
        const char* name;
        std::string target;
        testkit::Headers headers;
        unsigned status;
    };
    // The bad version comes with a valid token, so its 400 is about the version and not about the
    // sign-in. The query case sends no header at all, which shows that the token in the URL is
    // enough by itself.
    const Case cases[] = {
        {"no token", "/hubs/chat/negotiate?negotiateVersion=1", {}, 401},
        {"forged token",
         "/hubs/chat/negotiate?negotiateVersion=1",
         {{"Authorization", "Bearer abc.def.ghi"}},
         401},
        {"bearer header",
         "/hubs/chat/negotiate?negotiateVersion=1",
         {{"Authorization", "Bearer " + token}},
         200},
        {"query value", "/hubs/chat/negotiate?negotiateVersion=1&access_token=" + token, {}, 200},
        {"bad version",
         "/hubs/chat/negotiate?negotiateVersion=one",
         {{"Authorization", "Bearer " + token}},
         400},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const auto answer = server_.request(verb::post, item.target, "", item.headers);
        ASSERT_EQ(answer.status, item.status) << answer.body;
        // The checks below read fields that only a successful negotiation has to carry.
        if (item.status != 200) continue;
        const auto body = answer.json().as_object();
        EXPECT_EQ(body.at("negotiateVersion"), 1);
        EXPECT_TRUE(body.at("connectionToken").is_string());
        EXPECT_EQ(body.at("availableTransports"),
                  parsed(R"([{"transport":"WebSockets","transferFormats":["Text","Binary"]}])"));
    }
}

// Browsers ask with a preflight before a cross-origin POST that carries an authorization header,
// so both the OPTIONS answer and the real one must name the origin.
TEST_F(HubServerTest, NegotiateAnswersTheClientOriginsAcrossOrigins) {
    for (const std::string origin : {"http://localhost:5173", "parlune-app://localhost"}) {
        SCOPED_TRACE(origin);
        // Sent without a token, as a browser does: the preflight has to be answered before any
        // sign-in is checked.
        const auto preflight =
            server_.request(verb::options, "/hubs/chat/negotiate?negotiateVersion=1", "",
                            {{"Origin", origin},
                             {"Access-Control-Request-Method", "POST"},
                             {"Access-Control-Request-Headers", "authorization,x-signalr-user-agent"}});
        EXPECT_EQ(preflight.header("access-control-allow-origin"), origin);
        // This search is case-sensitive, although the request names the header in lower case;
        // changing the spelling in the service's list would fail here.
        EXPECT_NE(preflight.header("access-control-allow-headers").find("X-SignalR-User-Agent"),
                  std::string::npos);

        const auto answer =
            server_.request(verb::post, "/hubs/chat/negotiate?negotiateVersion=1", "",
                            {{"Origin", origin}, {"Authorization", "Bearer " + tokenFor("u1")}});
        EXPECT_EQ(answer.status, 200U);
        EXPECT_EQ(answer.header("access-control-allow-origin"), origin);
    }
    const auto foreign = server_.request(
        verb::post, "/hubs/chat/negotiate?negotiateVersion=1", "",
        {{"Origin", "https://elsewhere.example"}, {"Authorization", "Bearer " + tokenFor("u1")}});
    // Only the missing header is checked, not the status: without it the browser keeps the answer
    // from the page, whatever the service replied.
    EXPECT_EQ(foreign.header("access-control-allow-origin"), "");
}

// Each refusal must come as an HTTP status, before the connection turns into a WebSocket. One
// negotiated id is shared by several cases, and the end of the test opens it successfully, so none
// of the refusals may use it up.
TEST_F(HubServerTest, WebSocketIsRefusedBeforeTheUpgrade) {
    auto negotiate = [&](const std::string& userId) {
        const auto answer = server_.request(verb::post, "/hubs/chat/negotiate?negotiateVersion=1", "",
                                            {{"Authorization", "Bearer " + tokenFor(userId)}});
        return std::string(answer.json().at("connectionToken").as_string());
    };
    const std::string pending = negotiate("u1");
    // Opening a client consumes its own negotiated id, which the "id already used" case then
    // presents a second time. The pending id is a different one and stays unopened.
    auto used = HubTestClient::open(server_, tokenFor("u1"));
    ASSERT_TRUE(used);

    struct Case {
        const char* name;
        std::string target;
        unsigned status;
    };
    // The expected statuses separate three situations: 401 when the token is missing or invalid,
    // 403 when a valid token belongs to a different user than the id, and 404 when the id or the
    // path is not known.
    const Case cases[] = {
        {"no token", "/hubs/chat?id=" + pending, 401},
        {"forged token", "/hubs/chat?id=" + pending + "&access_token=abc.def.ghi", 401},
        {"unknown id", "/hubs/chat?id=nope&access_token=" + tokenFor("u1"), 404},
        {"another user's id", "/hubs/chat?id=" + pending + "&access_token=" + tokenFor("u2"), 403},
        {"id already used", "/hubs/chat?id=" + used->connectionToken() + "&access_token=" + tokenFor("u1"),
         404},
        {"other path", "/hubs/chat/other?id=" + pending + "&access_token=" + tokenFor("u1"), 404},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const auto answer = server_.request(verb::get, item.target, "", kUpgradeHeaders);
        EXPECT_EQ(answer.status, item.status) << answer.body;
    }
    // The refusal of another user left the connection waiting for its owner; the bearer header works too.
    auto client =
        server_.connectWebSocket("/hubs/chat?id=" + pending, {{"Authorization", "Bearer " + tokenFor("u1")}});
    EXPECT_TRUE(client);
}

TEST_F(HubServerTest, HandshakeAcceptsOnlyJsonVersionOne) {
    auto accepted = open("u1");
    ASSERT_TRUE(accepted);

    // Constructed directly and not through open(), so the upgrade is done but the first record is
    // left for the test to send.
    HubTestClient refused(server_, tokenFor("u1"));
    ASSERT_TRUE(refused.ok());
    // sendRaw sends the text as it stands, so the record separator has to be added by hand.
    refused.sendRaw(R"({"protocol":"messagepack","version":1})" + std::string(1, hub::kRecordSeparator));
    const auto records = refused.recordsUntilClosed();
    ASSERT_EQ(records.size(), 1U);
    // The refusal is a handshake answer, which has an error but no type field, unlike the close
    // messages that later tests expect.
    EXPECT_EQ(records[0], parsed(R"({"error":"Requested protocol 'messagepack' is not available."})"));
    // The closed error means that the WebSocket closing handshake was completed, not that the
    // socket was simply cut.
    EXPECT_EQ(refused.closeError(), boost::beast::websocket::error::closed);
}

// The first call has no id and must stay silent. Had it been answered, that completion would be
// read before the one for "7" and the comparison would fail.
TEST_F(HubServerTest, OnlyInvocationsWithAnIdAreAnswered) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    client->invoke("Ping", std::nullopt);
    client->invoke("Ping", std::nullopt, "7");
    EXPECT_EQ(client->nextRecord(), parsed(R"({"type":3,"invocationId":"7"})"));
}

TEST_F(HubServerTest, JoinsFollowTheAccessRulesAndARefusalKeepsTheConnection) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    struct Case {
        const char* method;
        const char* id;
        const char* error;  // null: joined
    };
    // Each kind of group has one id that its rule accepts and one that it refuses. The last row
    // leaves a group that was never joined, which counts as success and not as an error.
    const Case cases[] = {
        {"JoinServer", "s1", nullptr},
        {"JoinServer", "secret-s", "You do not have access to this server."},
        {"JoinChannel", "c1", nullptr},
        {"JoinChannel", "secret-c", "You do not have access to this channel."},
        {"JoinConversation", "dm-1", nullptr},
        {"JoinConversation", "group-9", "You do not have access to this conversation."},
        {"LeaveServer", "never-joined", nullptr},
    };
    int invocation = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(item.method) + " " + item.id);
        // Ids run from "1" to "7", one for each row, so a completion that belongs to an earlier
        // call is noticed.
        const std::string id = std::to_string(++invocation);
        client->invoke(item.method, std::string(item.id), id);
        const auto completion = client->nextRecord();
        ASSERT_TRUE(completion);
        EXPECT_EQ(completion->at("invocationId"), json::value(id));
        // Success is a completion without an error key, so the key's absence is checked and not
        // its value.
        const auto* error = completion->as_object().if_contains("error");
        if (item.error == nullptr) {
            EXPECT_EQ(error, nullptr);
        } else {
            ASSERT_NE(error, nullptr);
            // Looks for the message inside the error, so text that the hub puts around it does not
            // matter.
            EXPECT_NE(std::string(error->as_string()).find(item.error), std::string::npos) << *error;
        }
    }
    // Three calls were refused by now; the answer shows that the connection survived them and that
    // no further records were queued.
    client->invoke("Ping", std::nullopt, "last");
    EXPECT_EQ(client->nextRecord(), parsed(R"({"type":3,"invocationId":"last"})"));
}

TEST_F(HubServerTest, GroupEventsReachTheMembersOnly) {
    auto member = open("u1");
    auto outsider = open("u2");
    ASSERT_TRUE(member && outsider);
    member->invoke("JoinServer", std::string("s1"), "j");
    // Waits for the completion before anything is published. Without it the event could go out
    // before the join had taken effect, and the member would miss it.
    ASSERT_EQ(member->nextRecord(), parsed(R"({"type":3,"invocationId":"j"})"));

    hub_->publisher().publishToGroup(hub::serverGroup("s1"), "ServerUpdated",
                                     json::array{{{"serverId", "s1"}}});
    // Gives the outsider a record to wait for. Proving that nothing arrives would otherwise need a
    // time-out.
    hub_->publisher().publishToUser("u2", "FriendshipRemoved", json::array{{{"userId", "u1"}}});
    EXPECT_EQ(member->nextRecord(),
              parsed(R"({"type":1,"target":"ServerUpdated","arguments":[{"serverId":"s1"}]})"));
    // The outsider's first event is the one sent to it: the group event never came.
    EXPECT_EQ(outsider->nextRecord(),
              parsed(R"({"type":1,"target":"FriendshipRemoved","arguments":[{"userId":"u1"}]})"));

    member->invoke("LeaveServer", std::string("s1"), "l");
    ASSERT_EQ(member->nextRecord(), parsed(R"({"type":3,"invocationId":"l"})"));
    hub_->publisher().publishToGroup(hub::serverGroup("s1"), "ServerUpdated",
                                     json::array{{{"serverId", "s1"}}});
    // The same method after leaving: the user event follows the group event, so reading it first
    // shows that the group event was not delivered.
    hub_->publisher().publishToUser("u1", "UserBlockUpdated", json::array{json::object()});
    EXPECT_EQ(member->nextRecord(), parsed(R"({"type":1,"target":"UserBlockUpdated","arguments":[{}]})"));
}

// Four clients play the parts: the typist, a second connection of the same user, a reader in the
// group and an outsider. Both kinds of typing run through the same steps, and the table supplies
// the names that differ.
TEST_F(HubServerTest, TypingReachesTheOthersInTheGroupButNoConnectionOfTheTypist) {
    struct Case {
        const char* join;
        const char* announce;
        const char* event;
        const char* idField;
        const char* id;
    };
    const Case cases[] = {
        {"JoinChannel", "StartTyping", "TypingStarted", "channelId", "c1"},
        {"JoinConversation", "StartConversationTyping", "ConversationTypingStarted", "conversationId",
         "dm-1"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.announce);
        // The clients live inside the loop body, so the second case starts with fresh connections
        // and no memberships or records from the first.
        auto typist = open("u1");
        auto typistElsewhere = open("u1");
        auto reader = open("u2");
        auto outsider = open("u3");
        ASSERT_TRUE(typist && typistElsewhere && reader && outsider);
        for (auto* client : {typist.get(), typistElsewhere.get(), reader.get()}) {
            client->invoke(item.join, std::string(item.id), "j");
            ASSERT_EQ(client->nextRecord(), parsed(R"({"type":3,"invocationId":"j"})"));
        }

        typist->invoke(item.announce, std::string(item.id), "t");
        EXPECT_EQ(typist->nextRecord(), parsed(R"({"type":3,"invocationId":"t"})"));
        // The names come from the profile lookup in configureHub. Boost.JSON compares objects
        // without regard to the order of their keys, so only the contents matter here.
        json::object payload{
            {item.idField, item.id}, {"userId", "u1"}, {"username", "useru1"}, {"displayName", "User u1"}};
        EXPECT_EQ(reader->nextRecord(),
                  (json::object{{"type", 1}, {"target", item.event}, {"arguments", json::array{payload}}}));
        // The second connection has joined the group and the outsider has not, yet neither may see
        // the event. It would turn up here in place of the ping's completion.
        for (auto* client : {typistElsewhere.get(), outsider.get()}) {
            client->invoke("Ping", std::nullopt, "p");
            EXPECT_EQ(client->nextRecord(), parsed(R"({"type":3,"invocationId":"p"})"));
        }

        // Only members of the group may announce typing in it.
        outsider->invoke(item.announce, std::string(item.id), "o");
        const auto refused = outsider->nextRecord();
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->as_object().contains("error")) << *refused;
        // The refused announcement must not have been published, so the reader's next record is
        // its own completion.
        reader->invoke("Ping", std::nullopt, "p");
        EXPECT_EQ(reader->nextRecord(), parsed(R"({"type":3,"invocationId":"p"})"));
    }
}

TEST_F(HubServerTest, PresenceListenersHearTheFirstOpenAndTheLastClose) {
    auto first = open("u1");
    ASSERT_TRUE(first);
    // Checked without waiting: the online event has to be recorded by the time open() returns.
    EXPECT_EQ(presence(), std::vector<std::string>{"u1:online"});
    EXPECT_TRUE(hub_->isConnected("u1"));
    EXPECT_FALSE(hub_->isConnected("u2"));

    // The lifetimes overlap on purpose, so the user's count goes 1, 2, 1, 2, 1, 0. It reaches zero
    // just once, and a close that the server notices late only keeps it higher for longer.
    auto second = open("u1");
    first.reset();
    auto third = open("u1");
    second.reset();
    third.reset();
    // Waits for both the recorded event and the hub's own state, since the server handles the
    // closes on its own threads.
    ASSERT_TRUE(eventually([&] { return presence().size() >= 2 && !hub_->isConnected("u1"); }));
    // Comparing the whole list also rules out repeated events from the connections in between.
    EXPECT_EQ(presence(), (std::vector<std::string>{"u1:online", "u1:offline"}));
}

TEST_F(HubServerTest, DisconnectUserClosesEachOfTheirConnectionsWithACloseMessage) {
    auto first = open("u1");
    auto second = open("u1");
    auto other = open("u2");
    ASSERT_TRUE(first && second && other);

    hub_->disconnectUser("u1", "Your session has ended.");
    for (auto* client : {first.get(), second.get()}) {
        // The close has no allowReconnect, unlike the ones for shutdown and time-out: the client
        // is not invited back.
        EXPECT_EQ(client->recordsUntilClosed(),
                  std::vector<json::value>{parsed(R"({"type":7,"error":"Your session has ended."})")});
        EXPECT_EQ(client->closeError(), boost::beast::websocket::error::closed);
    }
    other->invoke("Ping", std::nullopt, "p");
    EXPECT_EQ(other->nextRecord(), parsed(R"({"type":3,"invocationId":"p"})"));
    // The client can see the close before the server has removed the connection, so the state is
    // polled.
    ASSERT_TRUE(eventually([&] { return !hub_->isConnected("u1"); }));
}

TEST_F(HubServerTest, OversizedRecordClosesTheConnection) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    // The record is left unfinished, with no closing quote, brackets or separator. The limit
    // therefore has to apply while the text is still arriving and not just once a record is
    // complete.
    client->sendRaw(R"({"type":1,"target":"Ping","arguments":[")" + std::string(40000, 'x'));
    const auto records = client->recordsUntilClosed();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].at("type"), 7);
    EXPECT_NE(std::string(records[0].at("error").as_string()).find("exceeds the limit"), std::string::npos);
    EXPECT_FALSE(records[0].as_object().contains("allowReconnect"));
}

TEST_F(HubServerTest, ServiceShutdownClosesConnectionsAndLetsClientsReconnect) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    // Stopping runs on a second thread, so this one is free to read the close message while the
    // server shuts down.
    std::thread stopper([this] { server_.stop(); });
    const auto records = client->recordsUntilClosed();
    // Joined before any check: leaving the test with the thread still joinable would end the whole
    // process.
    stopper.join();
    EXPECT_EQ(records, std::vector<json::value>{parsed(
                           R"({"type":7,"error":"The server is shutting down.","allowReconnect":true})")});
    EXPECT_EQ(client->closeError(), boost::beast::websocket::error::closed);
}

// Short keep-alive intervals, so pings and time-outs happen within a test.
class HubTimingTest : public HubServerTest {
  protected:
    HubTimingTest() : HubServerTest(options()) {}
    // Static because it is called to build the argument for the base class, before any part of
    // this object exists. The other fixtures below do the same.
    static hub::HubOptions options() {
        hub::HubOptions options;
        // A ping goes out after 100 ms of quiet, and a client is given up after 1500 ms of
        // silence. The gap leaves room for many pings before the time-out, so the two tests do not
        // disturb each other.
        options.keepAlive = {100ms, 1500ms};
        options.handshakeTimeout = 1000ms;
        return options;
    }
};

TEST_F(HubTimingTest, ServerPingsAQuietConnection) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    // Passing false lets keep-alive pings through as records, and those are what this test is
    // waiting for.
    EXPECT_EQ(client->nextRecord(false), parsed(R"({"type":6})"));
    // The client's ping gets no answer of its own; the next record is simply the server's next
    // ping.
    client->send(parsed(R"({"type":6})"));
    EXPECT_EQ(client->nextRecord(false), parsed(R"({"type":6})"));
}

TEST_F(HubTimingTest, SilentClientIsClosedAfterTheTimeout) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    // The client sends nothing after its handshake. Just one record is expected although the
    // server pings in the meantime, because this call leaves pings out of its list.
    const auto records = client->recordsUntilClosed();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0],
              (json::object{{"type", 7}, {"error", hub::kClientTimeoutError}, {"allowReconnect", true}}));
    ASSERT_TRUE(eventually([&] { return !hub_->isConnected("u1"); }));
}

TEST_F(HubTimingTest, ConnectionWithoutHandshakeIsClosed) {
    HubTestClient client(server_, tokenFor("u1"));
    ASSERT_TRUE(client.ok());
    // No handshake means no agreed protocol, so the connection ends without any message, not even
    // a close record.
    EXPECT_TRUE(client.recordsUntilClosed().empty());
    // The upgrade alone does not count as presence; listeners must not hear of a user whose
    // handshake never came.
    EXPECT_EQ(presence(), std::vector<std::string>{});
}

// A queue of a few frames, so a client that does not read is dropped quickly.
class HubSlowClientTest : public HubServerTest {
  protected:
    HubSlowClientTest() : HubServerTest(options()) {}
    static hub::HubOptions options() {
        hub::HubOptions options;
        // With frames of 64 KiB, as the test publishes, eight of them are about 512 KiB of waiting
        // data.
        options.maxQueuedFrames = 8;
        return options;
    }
};

TEST_F(HubSlowClientTest, ClientThatCannotKeepUpIsDropped) {
    auto client = open("u1");
    ASSERT_TRUE(client);
    // Far more than the socket buffers hold, published while the client reads nothing.
    const json::array arguments{json::string(std::string(std::size_t{64} * 1024, 'x'))};
    constexpr int kEvents = 500;
    // 500 events of 64 KiB are about 31 MiB. Once the socket takes no more, the queue of eight
    // fills and the connection is given up.
    for (int i = 0; i < kEvents; ++i) hub_->publisher().publishToUser("u1", "NewMessage", arguments);

    const auto records = client->recordsUntilClosed();
    ASSERT_FALSE(records.empty());
    // Some events may arrive before the cut, so the exact number is left open; it just has to be
    // fewer than were published. The close message comes last.
    EXPECT_LT(records.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(
        records.back(),
        parsed(
            R"({"type":7,"error":"The connection could not keep up with the messages sent to it.","allowReconnect":true})"));
}

// Room for two connections per user, so a test can fill it.
class HubConnectionLimitTest : public HubServerTest {
  protected:
    HubConnectionLimitTest() : HubServerTest(options()) {}
    static hub::HubOptions options() {
        hub::HubOptions options;
        options.maxConnectionsPerUser = 2;
        return options;
    }

    // Returns the whole answer, so tests can read the status as well as the error code in the
    // body.
    testkit::HttpResult negotiate(const std::string& userId) {
        return server_.request(verb::post, "/hubs/chat/negotiate?negotiateVersion=1", "",
                               {{"Authorization", "Bearer " + tokenFor(userId)}});
    }
};

TEST_F(HubConnectionLimitTest, AUserCannotOpenMoreConnectionsThanTheirShare) {
    auto first = open("u1");
    auto second = open("u1");
    ASSERT_TRUE(first && second);

    // Refused before any upgrade, whether the client negotiates first or not.
    const auto negotiated = negotiate("u1");
    EXPECT_EQ(negotiated.status, 429U) << negotiated.body;
    EXPECT_EQ(negotiated.json().at("code").as_string(), "hub.too_many_connections");
    // Has a token but no id, the form a client uses when it skips negotiation. The limit has to be
    // checked on this path too.
    const auto upgraded =
        server_.request(verb::get, "/hubs/chat?access_token=" + tokenFor("u1"), "", kUpgradeHeaders);
    EXPECT_EQ(upgraded.status, 429U) << upgraded.body;

    // The limit is counted per user, so u1's full share does not affect u2.
    EXPECT_TRUE(open("u2"));
    EXPECT_TRUE(answersPing(*first));
    // A closed connection makes room again.
    first.reset();
    // Polls because the server notices the closed connection in its own time. It stops at the
    // first 200, so a single negotiation takes up the freed place.
    ASSERT_TRUE(eventually([&] { return negotiate("u1").status == 200U; }));
}

TEST_F(HubConnectionLimitTest, OneUserCannotHoldMoreNegotiationsThanTheirShare) {
    // No WebSocket is opened here: negotiations that are still waiting for one already use up the
    // share of two.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(negotiate("greedy").status, 200U);
    const auto refused = negotiate("greedy");
    EXPECT_EQ(refused.status, 429U) << refused.body;
    EXPECT_EQ(refused.json().at("code").as_string(), "hub.too_many_connections");
    EXPECT_EQ(negotiate("u2").status, 200U);
}

}  // namespace
