/*
 * Starts a complete server on a temporary folder and gives tests one object for calling its routes
 * and inspecting what they left behind. Construction builds the configuration and client page,
 * starts the server with its domains, then opens a second connection to the same database file.
 * Requests funnel from signUp() through callJson() and call() into the test server, while
 * callChunked() writes to the port itself. The state checks go around HTTP: snapshot() and
 * tableNames() read the database through rows(), and storedFileCount() walks the object folder.
 */
#pragma once

// The service assembled from every real domain, in main()'s order (storage, auth, hub, users, servers,
// messages, invites, friends, conversations, notifications), for tests that go through all of them at once.
// Differences from a deployment: a cheap password hash, sign-in limits no test reaches, a stand-in web
// client page, and an upload limit above the JSON one.
// The test reads the database through its own connection.

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts_test_support.h"
#include "auth/auth_routes.h"
#include "conversations/conversations_domain.h"
#include "db/database.h"
#include "friends/friends_domain.h"
#include "hub/hub_domain.h"
#include "invites/invites_domain.h"
#include "messages/messages_domain.h"
#include "notifications/notifications_domain.h"
#include "servers/servers_domain.h"
#include "storage/storage_domain.h"
#include "test_server.h"
#include "users/users_routes.h"

namespace parlune::service::testkit {

// makeConfig() writes this into index.html, so finding it in a response body shows that the client
// page was served and not an API answer.
inline constexpr std::string_view kWebClientMarker = "<!-- the web client page -->";

class FullService {
  public:
    // signUp() fills the fields by position, so their order is part of its code. After a failed
    // registration all three are empty.
    struct Account {
        std::string id;
        std::string accessToken;
        std::string refreshToken;
    };

    // Members are initialised in declaration order, so the folder exists before makeConfig() uses
    // it and the server is built before its database file is opened here. dataDir_ is read back
    // from the server's own configuration, which keeps both sides on the same folder.
    FullService() : server_(makeConfig(folder_.path()), domains()), dataDir_(server_.app().config().dataDir) {
        auto opened = db::Database::open(dataDir_ / "parlune.db", 1);
        // Throwing from the constructor destroys the members already built, so the server and the
        // folder are still cleaned up when the open fails.
        if (!opened)
            throw std::runtime_error("cannot open the service's database: " + opened.error().message);
        database_ = std::move(*opened);
    }

    // The token comes before the body here, while server_.request() takes body and headers.
    // `headers` is taken by value because the Authorization entry is appended to this copy.
    [[nodiscard]] HttpResult call(boost::beast::http::verb method, const std::string& target,
                                  const std::string& accessToken = {}, const std::string& body = {},
                                  Headers headers = {}) const {
        // An empty token sends no Authorization header at all, which is how a test makes an
        // anonymous request. A present but wrong token is a different case and has to be passed as
        // text.
        if (!accessToken.empty()) headers.emplace_back("Authorization", "Bearer " + accessToken);
        return server_.request(method, target, body, headers);
    }
    [[nodiscard]] HttpResult callJson(boost::beast::http::verb method, const std::string& target,
                                      const std::string& accessToken, const boost::json::value& body,
                                      Headers headers = {}) const {
        return call(method, target, accessToken, jsonText(body), std::move(headers));
    }

    // The body sent with chunked transfer coding, so no length is declared up front.
    [[nodiscard]] HttpResult callChunked(boost::beast::http::verb method, const std::string& target,
                                         const std::string& accessToken, const std::string& body) const {
        namespace bhttp = boost::beast::http;
        // Uses a private blocking socket and Beast directly, because the framing of the request
        // has to be controlled here.
        boost::asio::io_context io;
        boost::asio::ip::tcp::socket socket(io);
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), server_.port()});
        // 11 is Beast's number for HTTP/1.1, the version that chunked coding needs.
        bhttp::request<bhttp::string_body> message{method, target, 11};
        message.set(bhttp::field::host, "127.0.0.1");
        message.set(bhttp::field::content_type, "application/json");
        if (!accessToken.empty()) message.set(bhttp::field::authorization, "Bearer " + accessToken);
        // Sets Transfer-Encoding: chunked. prepare_payload() is left out on purpose: the size of a
        // string body is known, so it would put a Content-Length in place of the chunked coding.
        message.chunked(true);
        message.body() = body;
        // This overload and the read below take no error_code, so a network failure throws instead
        // of returning a result.
        bhttp::write(socket, message);

        boost::beast::flat_buffer buffer;
        bhttp::response<bhttp::string_body> response;
        bhttp::read(socket, buffer, response);
        // Only the status and the body are copied over, so a test that checks response headers has
        // to use call() instead.
        HttpResult result;
        result.status = response.result_int();
        result.body = response.body();
        return result;
    }

    // Registers with every current agreement accepted; empty on failure.
    Account signUp(const std::string& username, Headers headers = {}) const {
        const auto answer = callJson(boost::beast::http::verb::post, "/api/auth/register", {},
                                     boost::json::object{{"username", username},
                                                         {"email", username + "@example.com"},
                                                         {"password", kPassword},
                                                         {"acceptedLegalDocuments", currentAgreements()}},
                                     std::move(headers));
        // EXPECT_EQ records the failure with the server's answer but lets the function go on. The
        // early return below is therefore needed, as an error body lacks these keys and at() would
        // throw.
        EXPECT_EQ(answer.status, 200U) << answer.body;
        if (answer.status != 200U) return {};
        const auto body = answer.json();
        return {std::string(body.at("user").at("id").as_string()),
                std::string(body.at("accessToken").as_string()),
                std::string(body.at("refreshToken").as_string())};
    }

    // Every row of every table the domains write, as text: equal snapshots mean nothing was written.
    [[nodiscard]] std::string snapshot() const {
        // Each query sorts by key columns because SQLite promises no row order without ORDER BY,
        // and an unstable order would make equal data look changed. `SELECT *` picks up new
        // columns by itself, but a new table has to be added to this list or writes to it go
        // unnoticed.
        static constexpr std::string_view kDumps[] = {
            "SELECT * FROM users ORDER BY id",
            "SELECT * FROM sessions ORDER BY id",
            "SELECT * FROM refresh_tokens ORDER BY token_hash",
            "SELECT * FROM handoff_codes ORDER BY code_hash",
            "SELECT * FROM legal_acceptances ORDER BY user_id, slug, version",
            "SELECT * FROM user_notes ORDER BY author_id, target_id",
            "SELECT * FROM servers ORDER BY id",
            "SELECT * FROM server_members ORDER BY server_id, user_id",
            "SELECT * FROM roles ORDER BY id",
            "SELECT * FROM role_permissions ORDER BY role_id, permission",
            "SELECT * FROM member_roles ORDER BY server_id, user_id, role_id",
            "SELECT * FROM channel_categories ORDER BY id",
            "SELECT * FROM channels ORDER BY id",
            "SELECT * FROM channel_read_states ORDER BY user_id, channel_id",
            "SELECT * FROM messages ORDER BY id",
            "SELECT * FROM invites ORDER BY id",
            "SELECT * FROM server_bans ORDER BY id",
            "SELECT * FROM permission_overrides ORDER BY id",
            "SELECT * FROM permission_override_entries ORDER BY override_id, permission",
            "SELECT * FROM friendships ORDER BY id",
            "SELECT * FROM user_blocks ORDER BY blocker_id, blocked_id",
            "SELECT * FROM conversations ORDER BY id",
            "SELECT * FROM conversation_members ORDER BY conversation_id, user_id",
            "SELECT * FROM conversation_messages ORDER BY id",
            "SELECT * FROM notifications ORDER BY id",
        };
        std::string dump;
        for (const auto sql : kDumps) {
            // The query text heads its rows, so a table keeps its place in the dump even when
            // empty, and a difference between two snapshots can be traced to its table.
            dump += std::string(sql) + '\n';
            rows(sql, dump);
        }
        return dump;
    }

    // The names of the tables, sorted.
    [[nodiscard]] std::string tableNames() const {
        // rows() ends each column with a bar, so a table called users appears as the line
        // `users|`. Expected text has to include the bars. SQLite's own tables, such as
        // sqlite_sequence, would be listed too if the schema causes them to exist.
        std::string names;
        rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", names);
        return names;
    }

    // How many files the object store holds.
    [[nodiscard]] std::size_t storedFileCount() const {
        const auto root = dataDir_ / "objects";
        std::error_code ec;
        std::size_t count = 0;
        // The error_code overloads keep a missing folder from throwing: `ec` is set, the loop is
        // skipped and the count is 0. increment(ec) is used instead of ++ for the same reason, and
        // an error part way ends the walk with the count so far.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Directories are visited as entries too, so they are filtered out here.
            if (it->is_regular_file()) ++count;
        }
        return count;
    }

    TestServer& server() { return server_; }
    // The repositories the domains registered, for arranging what no route writes yet.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> repository() {
        // The lookup goes by type and may find nothing. Throwing here means callers get a non-null
        // pointer and need no check of their own.
        auto found = server_.app().context().services.find<T>();
        if (!found) throw std::runtime_error("no such repository is registered");
        return found;
    }
    [[nodiscard]] const config::Config& config() { return server_.app().config(); }

    // 2 << 20 is 2,097,152 bytes. A body of 1.5 MiB falls between the two limits, so it shows
    // which of them a route applies.
    static constexpr std::size_t kUploadLimit = std::size_t{2} << 20U;  // the JSON limit stays at 1 MiB
    // signUp() gives this password to each account, so a test can sign in again as any user it
    // registered.
    static constexpr std::string_view kPassword = "correct horse";

  private:
    // Static because it runs inside the constructor's initialiser list, before server_ exists. It
    // may use only the folder it is given.
    static config::Config makeConfig(const std::filesystem::path& folder) {
        auto config = TestServer::defaultConfig(folder / "data");
        config.clientDist = folder / "client";
        config.maxUploadBytes = kUploadLimit;
        // The folder has to come first, since ofstream does not create parent directories and
        // would fail without a word. The temporary stream closes at the end of its statement, so
        // the page is on disk before the server is built.
        std::filesystem::create_directories(config.clientDist);
        std::ofstream(config.clientDist / "index.html")
            << "<!doctype html><title>Parlune</title>" << kWebClientMarker << '\n';
        return config;
    }

    static std::vector<app::DomainSetup> domains() {
        auth::AuthOptions options;
        // Each sign-up hashes a password, so the normal cost would be paid again for each account
        // a test creates.
        options.passwordCost = auth::PasswordHashCost::minimal();
        options.loginPerAccountAndAddress = {0, std::chrono::minutes(1)};  // 0: no limit
        options.loginPerAddress = {0, std::chrono::minutes(1)};
        // Test accounts register from the same machine, so a limit per address would add up across
        // unrelated sign-ups in one test.
        options.registrationsPerAddress = {0, std::chrono::minutes(1)};
        return {storage::registerRoutes,      auth::domainWith(options), hub::registerRoutes,
                users::registerRoutes,        servers::registerRoutes,   messages::registerRoutes,
                invites::registerRoutes,      friends::registerRoutes,   conversations::registerRoutes,
                notifications::registerRoutes};
    }

    // Appends each row of `sql` as one line of its columns.
    void rows(std::string_view sql, std::string& out) const {
        // Declared before the statement, so it is destroyed after it: the statement must end while
        // its connection is still leased.
        auto lease = database_->lease();
        auto statement = lease->prepare(sql);
        if (!statement) {
            // ADD_FAILURE marks the test as failed without stopping it. The caller goes on with
            // whatever `out` holds, so a broken query cannot pass as an empty table.
            ADD_FAILURE() << sql << ": " << statement.error().message;
            return;
        }
        while (true) {
            // The result has two layers: no value means the step failed, while a value of false
            // means there are no more rows.
            const auto row = statement->step();
            if (!row) {
                ADD_FAILURE() << sql << ": " << row.error().message;
                return;
            }
            if (!*row) return;
            for (int i = 0; i < statement->columnCount(); ++i) {
                // Null is spelled out so that it differs from empty text. A row of 7, null and an
                // empty string becomes `7|<null>||`.
                out += statement->columnIsNull(i) ? std::string("<null>") : statement->columnText(i);
                out += '|';
            }
            out += '\n';
        }
    }

    // The order of these members matters. Destruction runs backwards, so the test's connection
    // closes first, then the server goes, and the folder is removed only when nothing here uses
    // its files any more.
    TempDir folder_;
    TestServer server_;
    std::filesystem::path dataDir_;
    std::unique_ptr<db::Database> database_;
};

}  // namespace parlune::service::testkit
