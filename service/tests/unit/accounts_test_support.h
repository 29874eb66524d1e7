/*
 * Starts a test server from a list of domain setups and gives the test access to the fakes behind
 * it. AccountsServer turns its options into that list; some setups provide a fake as a service,
 * others register the real routes. The fakes are held by shared pointer on both sides, so what a
 * request does to them can be read through hub() and uploads(), and the clock offset is shared
 * with the auth domain in the same way. The free helpers build a complete registration request and
 * check the common error body.
 */
#pragma once

// A service with the accounts domains (auth, users) for tests, with fakes of the storage and hub
// services those domains use, a cheap password hash and a clock the test can move.

#include <gtest/gtest.h>

#include <atomic>
#include <boost/json/serialize.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "auth/auth_routes.h"
#include "hub/hub_service.h"
#include "legal/legal_documents.h"
#include "messages/messages_domain.h"
#include "servers/servers_domain.h"
#include "storage/upload_service.h"
#include "test_server.h"
#include "users/user_relations.h"
#include "users/users_routes.h"

namespace parlune::service::testkit {

// Records what is published and lets the test open and close users' hub connections.
class FakeHub final : public hub::HubService, public hub::EventPublisher {
  public:
    // Holds copies, so an event can be examined long after the publishing call has returned.
    struct Event {
        std::string target;  // group name, or "user:<id>" / "connection:<id>"
        std::string name;
        boost::json::array arguments;
    };

    // The fake is its own publisher, so what the domains publish through the service ends up in
    // events_.
    hub::EventPublisher& publisher() override { return *this; }
    bool isConnected(const std::string& userId) const override {
        const std::lock_guard lock(mutex_);
        return connected_.contains(userId);
    }
    // This call and the three after it are accepted without effect and leave no event: connections
    // change only through connect() and disconnect().
    void disconnectUser(const std::string& /*userId*/, std::string_view /*reason*/) override {}
    void endSession(const std::string& /*userId*/, const std::string& /*sessionId*/) override {}
    void endOtherSessions(const std::string& /*userId*/,
                          const std::optional<std::string>& /*keptSessionId*/) override {}
    void removeUserFromGroups(const std::string& /*userId*/,
                              const std::vector<std::string>& /*groups*/) override {}
    // A second rule for the same kind replaces the first.
    void setGroupAccessRule(hub::GroupKind kind, hub::GroupAccessRule rule) override {
        accessRules_[kind] = std::move(rule);
    }
    // What the rule a domain set for `kind` answers; false when none was set, as the real hub.
    [[nodiscard]] bool mayJoin(hub::GroupKind kind, const std::string& userId, const std::string& id) const {
        const auto rule = accessRules_.find(kind);
        return rule != accessRules_.end() && rule->second(userId, id);
    }
    void addPresenceListener(hub::PresenceListener listener) override {
        listeners_.push_back(std::move(listener));
    }
    void setTypingProfileLookup(hub::TypingProfileLookup lookup) override {
        typingLookup_ = std::move(lookup);
    }

    void publishToGroup(const std::string& group, std::string_view eventName,
                        const boost::json::array& arguments) override {
        record(group, eventName, arguments);
    }
    // Recorded whether or not the user is connected, so a test needs no connect() before it looks
    // for an event.
    void publishToUser(const std::string& userId, std::string_view eventName,
                       const boost::json::array& arguments) override {
        record("user:" + userId, eventName, arguments);
    }
    void publishToConnection(const std::string& connectionId, std::string_view eventName,
                             const boost::json::array& arguments) override {
        record("connection:" + connectionId, eventName, arguments);
    }

    // The listeners run after the lock is released, because one that asks isConnected() or
    // publishes would otherwise wait forever for the mutex its own thread holds. connected_
    // changes first, so a listener already sees the new state. Connections are not counted: a
    // second connect() adds nothing to the set but tells the listeners again.
    void connect(const std::string& userId) {
        {
            const std::lock_guard lock(mutex_);
            connected_.insert(userId);
        }
        for (const auto& listener : listeners_) listener(userId, true);
    }
    // A single call takes the user offline, however often connect() was called before, and the
    // listeners are told even when the user was not connected.
    void disconnect(const std::string& userId) {
        {
            const std::lock_guard lock(mutex_);
            connected_.erase(userId);
        }
        for (const auto& listener : listeners_) listener(userId, false);
    }
    // Empties the list as it answers, so a test can drop the events of its preparations and then
    // look at those of one step.
    std::vector<Event> takeEvents() {
        const std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }
    [[nodiscard]] const hub::TypingProfileLookup& typingLookup() const { return typingLookup_; }

  private:
    void record(std::string target, std::string_view name, const boost::json::array& arguments) {
        const std::lock_guard lock(mutex_);
        events_.push_back({std::move(target), std::string(name), arguments});
    }

    mutable std::mutex mutex_;
    std::set<std::string> connected_;
    std::vector<Event> events_;
    std::vector<hub::PresenceListener> listeners_;
    hub::TypingProfileLookup typingLookup_;
    std::map<hub::GroupKind, hub::GroupAccessRule> accessRules_;
};

// Upload sessions without storage: the test says which objects were uploaded.
class FakeUploads final : public storage::UploadService {
  public:
    // Checks the request against the caller's rules and hands out a key, but stores nothing. The
    // object counts as uploaded once the test passes that key to markUploaded().
    std::expected<storage::UploadSession, http::ApiError> createSession(
        std::int64_t /*ownerId*/, std::string_view keyPrefix, const storage::UploadRequest& request,
        const storage::UploadRules& rules) override {
        const std::lock_guard lock(mutex_);
        // Kept before the checks, so a test can read the rules a route applied even when the
        // request is refused.
        lastRules_ = rules;
        if (std::ranges::find(rules.allowedContentTypes, request.contentType) ==
            rules.allowedContentTypes.end())
            return std::unexpected(http::ApiError::validation("contentType", "not allowed"));
        // A size of exactly maxBytes still passes; an empty file is refused with the same message
        // as one that is too large.
        if (request.size == 0 || request.size > rules.maxBytes)
            return std::unexpected(http::ApiError::validation("size", "too large"));
        // The counter keeps keys apart when the same file name comes twice: with the prefix
        // "avatars", two requests for a.png give "avatars/1/a.png" and "avatars/2/a.png". Refused
        // requests use up no number.
        const std::string key =
            std::string(keyPrefix) + "/" + std::to_string(++sessions_) + "/" + request.fileName;
        return storage::UploadSession{"http://storage.test/upload", {{"key", key}}, key, publicUrl(key)};
    }
    std::expected<storage::ObjectMeta, http::ApiError> findUploaded(
        std::string_view objectKey, std::string_view keyPrefix) const override {
        const std::lock_guard lock(mutex_);
        const auto found = uploaded_.find(std::string(objectKey));
        // The slash is part of the comparison, so the prefix "avatars" does not accept a key under
        // "avatars2/". A key under a foreign prefix gets the same error as one that was not
        // uploaded.
        if (!objectKey.starts_with(std::string(keyPrefix) + "/") || found == uploaded_.end())
            return std::unexpected(http::ApiError::validation("objectKey", "not uploaded"));
        return found->second;
    }
    std::expected<void, http::ApiError> attach(std::string_view objectKey) override {
        const std::lock_guard lock(mutex_);
        if (!uploaded_.contains(std::string(objectKey)))
            return std::unexpected(http::ApiError::validation("objectKey", "not uploaded"));
        // The object stays in uploaded_, and attaching it twice lists it twice, so a test can
        // count the calls.
        attached_.emplace_back(objectKey);
        return {};
    }
    std::string publicUrl(std::string_view objectKey) const override {
        return "http://storage.test/" + std::string(objectKey);
    }
    // The suffix lets a test tell this address from the public one; the lifetime leaves no trace
    // in it.
    std::string accessUrl(std::string_view objectKey, std::chrono::seconds /*lifetime*/) const override {
        return publicUrl(objectKey) + "?signed";
    }
    // Afterwards findUploaded() and attach() refuse the key. It is listed in removed_ even when it
    // was not uploaded, so that list shows the calls made, not the objects that existed.
    void remove(std::string_view objectKey) override {
        const std::lock_guard lock(mutex_);
        uploaded_.erase(std::string(objectKey));
        removed_.emplace_back(objectKey);
    }

    // Plays the part of the client that sends the file to storage. Only the content type can be
    // chosen; the other two values are fixed, whatever createSession() was asked for.
    void markUploaded(const std::string& key, const std::string& contentType) {
        const std::lock_guard lock(mutex_);
        uploaded_[key] = storage::ObjectMeta{contentType, "file", 1234};
    }
    // Like the two getters below it, answers a copy taken under the lock, so later requests do not
    // change what the test holds.
    std::vector<std::string> removed() const {
        const std::lock_guard lock(mutex_);
        return removed_;
    }
    std::vector<std::string> attached() const {
        const std::lock_guard lock(mutex_);
        return attached_;
    }
    storage::UploadRules lastRules() const {
        const std::lock_guard lock(mutex_);
        return lastRules_;
    }

  private:
    mutable std::mutex mutex_;
    int sessions_ = 0;
    std::map<std::string, storage::ObjectMeta> uploaded_;
    std::vector<std::string> removed_;
    std::vector<std::string> attached_;
    storage::UploadRules lastRules_;
};

// Relations answered from fixed tables, as the servers and friends domains will answer them.
class FakeRelations final : public users::UserRelations {
  public:
    // Both ids are ignored: whichever two users are asked about, the answer is the list the test
    // put into the public field.
    std::vector<users::MutualServer> mutualServers(const std::string&, const std::string&) const override {
        return servers;
    }
    std::vector<users::MutualFriend> mutualFriends(const std::string&, const std::string&) const override {
        return friends;
    }
    std::optional<users::Friendship> friendship(const std::string&,
                                                const std::string& otherId) const override {
        // Only the second id counts, so the friendship holds in one direction: everyone has
        // friendId as a friend, while friendId asking about another user gets nothing.
        if (otherId == friendId) return users::Friendship{"2026-05-01T10:00:00.000Z", "55"};
        return std::nullopt;
    }
    bool seesPresenceOf(const std::string& viewerId, const std::string& otherId) const override {
        // One entry in `servers` is enough for everyone to see everyone, because that list belongs
        // to no particular pair. With the list empty, a viewer sees only themselves and friendId.
        return viewerId == otherId || otherId == friendId || !servers.empty();
    }
    bool blocks(const std::string&, const std::string&) const override { return false; }
    std::vector<users::UsableEmoji> usableEmojis(const std::string&) const override { return emojis; }
    std::vector<std::string> serverIdsOf(const std::string&) const override { return serverIds; }

    std::vector<users::MutualServer> servers;
    std::vector<users::MutualFriend> friends;
    std::string friendId;
    std::vector<users::UsableEmoji> emojis;
    std::vector<std::string> serverIds;
};

inline std::string jsonText(const boost::json::value& value) {
    return boost::json::serialize(value);
}

// The acceptances of every current document that registration requires.
inline boost::json::array currentAgreements() {
    // Taken from the legal constants, so a new document version needs no change here.
    return {boost::json::object{{"slug", legal::kTermsSlug}, {"version", legal::kTermsVersion}},
            boost::json::object{{"slug", legal::kPrivacySlug}, {"version", legal::kPrivacyVersion}}};
}

// Registers `username` on `server` with every required agreement accepted; the answer is the
// AuthResponse (empty on failure).
inline boost::json::object registerAccount(const TestServer& server, const std::string& username,
                                           const Headers& headers = {}) {
    const auto answer =
        server.request(boost::beast::http::verb::post, "/api/auth/register",
                       jsonText(boost::json::object{{"username", username},
                                                    {"email", username + "@example.com"},
                                                    {"password", "correct horse"},
                                                    {"acceptedLegalDocuments", currentAgreements()}}),
                       headers);
    EXPECT_EQ(answer.status, 200U) << answer.body;
    // The check above reports the failure and goes on, since GoogleTest's ASSERT macros cannot be
    // used in a function that returns a value. A test that then reads a key of the empty object
    // with at() ends with an exception.
    if (answer.status != 200U) return {};
    return answer.json().as_object();
}

class AccountsServer {
  public:
    // Read while the constructor assembles the domains and not kept afterwards. `relations` is a
    // shared object, so its tables can still be changed through the test's own pointer while the
    // server runs.
    struct Options {
        // Low enough for a test to reach with a handful of requests: three failures for one
        // account from one address, five from one address over all accounts.
        auth::RateLimitPolicy perAccountAndAddress{3, std::chrono::minutes(10)};
        auth::RateLimitPolicy perAddress{5, std::chrono::minutes(10)};
        auth::RateLimitPolicy registrationsPerAddress{0, std::chrono::hours(1)};  // 0: tests sign up many
        unsigned passwordThreads = 2;
        std::size_t passwordQueue = 16;
        // When false, hub() still answers the fake, but no setup in the list provides it to the
        // service.
        bool withHub = true;
        std::shared_ptr<users::UserRelations> relations;
        bool withServers = false;  // the servers domain (answering the user relations) and messages
    };

    // Delegates instead of giving the other constructor a default argument: the member
    // initialisers of the nested Options cannot be used there until the enclosing class is
    // complete.
    AccountsServer() : AccountsServer(Options{}) {}
    explicit AccountsServer(Options options)
        : clockOffset_(std::make_shared<std::atomic<std::int64_t>>(0)),
          hub_(std::make_shared<FakeHub>()),
          uploads_(std::make_shared<FakeUploads>()),
          server_(domains(options)) {}

    // Moves the service's wall clock (token and code expiry) forward.
    void advanceClock(std::chrono::seconds by) { *clockOffset_ += by.count(); }

    // `from`: the loopback address the request comes from (see TestServer::request).
    [[nodiscard]] HttpResult call(boost::beast::http::verb method, const std::string& path,
                                  const std::string& accessToken = {},
                                  const boost::json::value& body = nullptr, Headers headers = {},
                                  const std::string& from = "127.0.0.1") const {
        // `headers` is the function's own copy, so the caller's list does not gain the token.
        // Without a token no Authorization header is added.
        if (!accessToken.empty()) headers.emplace_back("Authorization", "Bearer " + accessToken);
        // A null body is sent as empty text and not as the JSON word null, so "no body" is the
        // only meaning null has here.
        return server_.request(method, path, body.is_null() ? std::string{} : jsonText(body), headers, from);
    }

    // Registers with every required agreement accepted; the answer is the AuthResponse (empty on failure).
    boost::json::object registerUser(const std::string& username, const Headers& headers = {}) const {
        return registerAccount(server_, username, headers);
    }

    FakeHub& hub() { return *hub_; }
    FakeUploads& uploads() { return *uploads_; }
    TestServer& server() { return server_; }

  private:
    std::vector<app::DomainSetup> domains(const Options& options) {
        auth::AuthOptions authOptions;
        // Each registration and sign-in hashes a password; the minimal cost keeps tests with many
        // of them quick.
        authOptions.passwordCost = auth::PasswordHashCost::minimal();
        authOptions.loginPerAccountAndAddress = options.perAccountAndAddress;
        authOptions.loginPerAddress = options.perAddress;
        authOptions.registrationsPerAddress = options.registrationsPerAddress;
        authOptions.passwordThreads = options.passwordThreads;
        authOptions.passwordQueue = options.passwordQueue;
        // The lambda holds the offset itself and reads it at every call, so advanceClock() also
        // moves a server that is already running. After advanceClock(60 s) it answers the real
        // time plus 60 seconds, and that time keeps running.
        authOptions.wallClock = [offset = clockOffset_] {
            return std::chrono::system_clock::now() + std::chrono::seconds(offset->load());
        };
        std::vector<app::DomainSetup> list;
        // The setup keeps its own shared pointer, so it does not depend on this object's members.
        list.emplace_back([uploads = uploads_](app::AppContext& context) {
            context.services.provide<storage::UploadService>(uploads);
        });
        list.emplace_back(auth::domainWith(authOptions));
        if (options.withHub) {
            list.emplace_back(
                [hub = hub_](app::AppContext& context) { context.services.provide<hub::HubService>(hub); });
        }
        list.emplace_back(users::registerRoutes);
        if (options.withServers) {
            list.emplace_back(servers::registerRoutes);
            list.emplace_back(messages::registerRoutes);
        }
        if (options.relations) {
            // Copies the pointer, because `options` refers to a constructor parameter that is gone
            // once construction ends.
            list.emplace_back([relations = options.relations](app::AppContext& context) {
                context.services.provide<users::UserRelations>(relations);
            });
        }
        return list;
    }

    // Members are built in the order of their declaration, and domains() uses these three to build
    // server_, so server_ has to stay last. It is then also destroyed first, while the test's
    // fakes still exist.
    std::shared_ptr<std::atomic<std::int64_t>> clockOffset_;
    std::shared_ptr<FakeHub> hub_;
    std::shared_ptr<FakeUploads> uploads_;
    TestServer server_;
};

// The error body every failure carries.
inline void expectError(const HttpResult& answer, unsigned status, const std::string& code) {
    EXPECT_EQ(answer.status, status) << answer.body;
    const auto body = answer.json();
    // Leaves this helper only, not the calling test. It stands before as_object(), which would
    // throw for a body that is not an object.
    ASSERT_TRUE(body.is_object()) << answer.body;
    const auto& error = body.as_object();
    EXPECT_EQ(error.at("code").as_string(), code) << answer.body;
    EXPECT_TRUE(error.at("message").is_string()) << answer.body;
    EXPECT_TRUE(error.at("metadata").is_object()) << answer.body;
}

}  // namespace parlune::service::testkit
