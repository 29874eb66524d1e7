/*
 * Runs the HTTP server over real connections and checks the behaviour that routes share: error
 * bodies, parameter decoding, size limits, CORS, shutdown and the access log.
 * registerProbeRoutes() is handed to the server as if it were a domain, and its small handlers
 * each trigger one of these behaviours. The fixture builds a new server for each test, so the one
 * that stops its server leaves the rest unaffected. The last two tests stand apart: one starts a
 * server with a log stream, the other checks only the time functions.
 */
#include <gtest/gtest.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "http/json_util.h"
#include "test_server.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using testkit::HttpResult;
using testkit::TestServer;

// Routes that exercise the frame: JSON parsing, authentication, failures, slow work and an upgrade.
void registerProbeRoutes(app::AppContext& context) {
    auto& router = context.router;
    router.add(
        verb::post, "/api/probe/echo",
        [](http::Request& request) -> http::HandlerResult {
            // Malformed, empty and non-object bodies all come back as an error here. The handler
            // passes it on, and the server turns it into the 400 answer.
            auto body = request.jsonObject();
            if (!body) return std::unexpected(body.error());
            // Fails both for a missing key and for a value that is not a string, which gives the
            // validation error instead of the invalid JSON one.
            auto name = http::requireString(*body, "name");
            if (!name) return std::unexpected(name.error());
            return http::Response::json({{"name", *name}});
        },
        http::RouteOptions::anonymous());
    router.add(
        verb::get, "/api/probe/items/:itemId",
        [](http::Request& request) -> http::HandlerResult {
            // The parameters arrive already decoded. A missing `q` is reported as empty text, so
            // the answer has the same keys either way.
            return http::Response::json(
                {{"itemId", request.pathParam("itemId")}, {"q", request.query("q").value_or("")}});
        },
        http::RouteOptions::anonymous());
    router.add(
        verb::get, "/api/probe/files/*path",
        [](http::Request& request) -> http::HandlerResult {
            return http::Response::json({{"path", request.pathParam("path")}});
        },
        http::RouteOptions::anonymous());
    // Added without options, so the route needs a signed-in user. Requests without a valid token
    // are answered with 401 before the handler runs, which is why it can dereference userId()
    // unchecked.
    router.add(verb::get, "/api/probe/me", [](http::Request& request) -> http::HandlerResult {
        return http::Response::json({{"userId", *request.userId()}});
    });
    // The text of the exception is looked for in the answers later, to show that a 500 does not
    // pass it on to the client.
    router.add(
        verb::get, "/api/probe/throw",
        [](http::Request&) -> http::HandlerResult { throw std::runtime_error("secret detail"); },
        http::RouteOptions::anonymous());
    // The 12 seconds should reach the client twice, in the error metadata and in the Retry-After
    // header.
    router.add(
        verb::get, "/api/probe/limited",
        [](http::Request&) -> http::HandlerResult {
            return std::unexpected(http::ApiError::rateLimited(12));
        },
        http::RouteOptions::anonymous());
    // Lasts 400 ms so that the shutdown test can stop the server while this handler is still
    // running.
    router.add(
        verb::get, "/api/probe/slow",
        [](http::Request&) -> http::HandlerResult {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return http::Response::json({{"done", true}});
        },
        http::RouteOptions::anonymous());
    // The route's own 3 MiB limit replaces the general one: the tests send 2 MiB, which is
    // accepted, and 4 MiB, which is refused.
    router.add(verb::post, "/api/probe/upload",
               [](http::Request& request) -> http::HandlerResult {
                   return http::Response::json({{"bytes", request.body().size()}});
               },
               {http::Access::anonymous, std::size_t{3} << 20U});  // larger than the server-wide 1 MiB
    // Accepts one fixed token and names its user as text. A missing token and a wrong one end in
    // the same error.
    router.setAuthenticator([](const http::Request& request) -> std::expected<std::string, http::ApiError> {
        if (request.bearerToken() == "good-token") return "42";
        return std::unexpected(http::ApiError::unauthorized());
    });

    // Echoes text messages; closes with "going away" when the service stops.
    router.addUpgrade(
        "/hubs/probe",
        [&shutdown = context.shutdown](boost::beast::tcp_stream stream,
                                       http::HttpRequest request) -> boost::asio::awaitable<void> {
            namespace websocket = boost::beast::websocket;
            using boost::asio::as_tuple;
            using boost::asio::use_awaitable;
            // Shared so that the shutdown callback can refer to the stream without owning it.
            auto socket = std::make_shared<websocket::stream<boost::beast::tcp_stream>>(std::move(stream));
            auto [accepted] = co_await socket->async_accept(request, as_tuple(use_awaitable));
            // as_tuple hands errors back as values instead of throwing, so a failed handshake
            // simply ends the coroutine.
            if (accepted) co_return;
            // The callback keeps only a weak pointer. A strong one would hold the stream open
            // after its coroutine had ended, for as long as the subscription lasts.
            std::weak_ptr<websocket::stream<boost::beast::tcp_stream>> weak = socket;
            shutdown.subscribe([weak] {
                if (auto open = weak.lock()) {
                    // A Beast stream must not be used from several threads at once, so the close
                    // is posted to the stream's own executor instead of being started wherever the
                    // callback runs. Capturing `open` keeps the stream alive until then.
                    boost::asio::post(open->get_executor(), [open] {
                        // Beast allows a close alongside a pending read. Once the close completes,
                        // the loop's read ends with an error and the coroutine returns.
                        open->async_close(websocket::close_code::going_away, boost::asio::detached);
                    });
                }
            });
            while (true) {
                boost::beast::flat_buffer buffer;
                auto [ec, _] = co_await socket->async_read(buffer, as_tuple(use_awaitable));
                if (ec) co_return;
                socket->text(true);
                // The result is ignored because a broken connection also makes the next read fail,
                // and that ends the loop.
                co_await socket->async_write(buffer.data(), as_tuple(use_awaitable));
            }
        });
}

// One request and the failure it should produce. The table below fills the fields by position, so
// the expected status stands between the method and the target.
struct ErrorCase {
    verb method;
    unsigned status;
    std::string target;
    std::string body;
    testkit::Headers headers;
    std::string code;
};

class HttpServerTest : public ::testing::Test {
  protected:
    HttpServerTest() : server_({registerProbeRoutes}) {}
    TestServer server_;
};

TEST_F(HttpServerTest, HealthAnswersOk) {
    const auto answer = server_.request(verb::get, "/api/health");
    EXPECT_EQ(answer.status, 200U);
    EXPECT_EQ(answer.json(), boost::json::parse(R"({"status":"ok"})"));
    EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8");
}

TEST_F(HttpServerTest, FailuresAnswerApiErrorBodies) {
    // 4 MiB is over the upload route's 3 MiB limit. For the echo route, 2 MiB of spaces is enough
    // to pass the general 1 MiB.
    const std::string big(std::size_t{4} << 20U, 'x');
    // An API path that exists gives 405 for a method it lacks, while a POST to the root gives 404.
    // The three invalid JSON rows are a cut-off object, an empty body and an array.
    const ErrorCase cases[] = {
        {verb::get, 404, "/api/unknown", "", {}, "common.not_found"},
        {verb::get, 404, "/hubs/unknown", "", {}, "common.not_found"},
        {verb::post, 404, "/", "", {}, "common.not_found"},
        {verb::delete_, 405, "/api/health", "", {}, "common.method_not_allowed"},
        {verb::post, 400, "/api/probe/echo", "{\"name\": ", {}, "common.invalid_json"},
        {verb::post, 400, "/api/probe/echo", "", {}, "common.invalid_json"},
        {verb::post, 400, "/api/probe/echo", "[1,2]", {}, "common.invalid_json"},
        {verb::post, 400, "/api/probe/echo", R"({"name": 5})", {}, "common.validation_failed"},
        {verb::post, 400, "/api/probe/echo", R"({})", {}, "common.validation_failed"},
        {verb::get, 401, "/api/probe/me", "", {}, "auth.authentication_required"},
        {verb::get,
         401,
         "/api/probe/me",
         "",
         {{"Authorization", "Bearer wrong"}},
         "auth.authentication_required"},
        {verb::get, 500, "/api/probe/throw", "", {}, "common.internal_error"},
        {verb::get, 429, "/api/probe/limited", "", {}, "common.rate_limited"},
        {verb::post, 413, "/api/probe/echo", std::string(2 << 20, ' '), {}, "common.payload_too_large"},
        {verb::post, 413, "/api/probe/upload", big, {}, "common.payload_too_large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " " + std::to_string(c.status));
        const auto answer = server_.request(c.method, c.target, c.body, c.headers);
        EXPECT_EQ(answer.status, c.status);
        // Clients rely on one shape for failures, so the code, message and metadata are checked
        // whatever the status.
        const auto body = answer.json().as_object();
        EXPECT_EQ(body.at("code").as_string(), c.code);
        EXPECT_TRUE(body.at("message").is_string());
        EXPECT_TRUE(body.at("metadata").is_object());
        EXPECT_EQ(answer.body.find("secret detail"), std::string::npos);
    }
}

TEST_F(HttpServerTest, ErrorMetadataNamesWhatWentWrong) {
    // `true` is valid JSON of the wrong type, so the error can name the field at fault.
    const auto field = server_.request(verb::post, "/api/probe/echo", R"({"name": true})").json();
    EXPECT_EQ(field.at("metadata").at("field").as_string(), "name");
    const auto limited = server_.request(verb::get, "/api/probe/limited");
    EXPECT_EQ(limited.json().at("metadata").at("retryAfterSeconds").as_int64(), 12);
    EXPECT_EQ(limited.header("retry-after"), "12");
}

TEST_F(HttpServerTest, HandlersGetParamsQueryBodyAndTheAuthenticatedUser) {
    const auto echoed = server_.request(verb::post, "/api/probe/echo", R"({"name":"Zeynep Öz"})");
    EXPECT_EQ(echoed.status, 200U);
    EXPECT_EQ(echoed.json().at("name").as_string(), "Zeynep Öz");
    // The slash before the query is ignored and %20 becomes a space. %26 must be decoded only
    // after the query is split, or `q` would end at `x`.
    const auto item = server_.request(verb::get, "/api/probe/items/a%20b/?q=x%26y");
    EXPECT_EQ(item.status, 200U);
    EXPECT_EQ(item.json(), boost::json::parse(R"({"itemId":"a b","q":"x&y"})"));
    const auto me = server_.request(verb::get, "/api/probe/me", "", {{"Authorization", "Bearer good-token"}});
    EXPECT_EQ(me.status, 200U);
    EXPECT_EQ(me.json().at("userId").as_string(), "42");
    const auto upload =
        server_.request(verb::post, "/api/probe/upload", std::string(std::size_t{2} << 20U, 'x'),
                        {{"Content-Type", "application/octet-stream"}});
    EXPECT_EQ(upload.status, 200U);  // over the server-wide limit, within the route's own
}

TEST_F(HttpServerTest, TailPatternsTakeTheRestOfThePathAsSent) {
    // The tail keeps its escapes, so `b%2Fc` remains one segment and cannot be confused with
    // `b/c`. The query and a closing slash are dropped, while an empty tail or an empty segment
    // inside it gives 404.
    const struct {
        std::string target;
        unsigned status;
        std::string path;
    } cases[] = {
        {"/api/probe/files/a", 200, "a"},      {"/api/probe/files/a/b%2Fc/d.txt?x=1", 200, "a/b%2Fc/d.txt"},
        {"/api/probe/files/a/b/", 200, "a/b"}, {"/api/probe/files", 404, ""},
        {"/api/probe/files/", 404, ""},        {"/api/probe/files/a//b", 404, ""},
        {"/./api/probe/files/a", 200, "a"},  // "/./" is a prefix, not a segment
    };
    for (const auto& c : cases) {
        const auto answer = server_.request(verb::get, c.target);
        EXPECT_EQ(answer.status, c.status) << c.target;
        // An error body has no `path` key, and at() would throw on it.
        if (c.status == 200U) {
            EXPECT_EQ(answer.json().at("path").as_string(), c.path) << c.target;
        }
    }
}

TEST_F(HttpServerTest, CorsAllowsOnlyTheKnownOrigins) {
    // Scheme, host and port all count: port 5173 on localhost is allowed, but 5174 is not.
    const struct {
        std::string origin;
        bool allowed;
    } cases[] = {
        {"http://localhost:5173", true}, {"https://localhost:5173", true}, {"parlune-app://localhost", true},
        {"http://127.0.0.1", true},      {"http://evil.example", false},   {"http://localhost:5174", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        // A preflight from an unknown origin still gets 204. The refusal lies in leaving out the
        // allow-origin value, which makes the browser block the real request.
        const auto preflight =
            server_.request(verb::options, "/api/probe/echo", "",
                            {{"Origin", c.origin},
                             {"Access-Control-Request-Method", "POST"},
                             {"Access-Control-Request-Headers", "authorization,content-type"}});
        EXPECT_EQ(preflight.status, 204U);
        EXPECT_EQ(preflight.header("access-control-allow-origin"), c.allowed ? c.origin : "");
        if (c.allowed) {
            EXPECT_NE(preflight.header("access-control-allow-headers").find("Authorization"),
                      std::string::npos);
            EXPECT_NE(preflight.header("access-control-allow-methods").find("PATCH"), std::string::npos);
        }
        // Plain requests follow the same rule, as the browser needs the header on the actual
        // answer before it lets a page read it.
        const auto simple = server_.request(verb::get, "/api/health", "", {{"Origin", c.origin}});
        EXPECT_EQ(simple.header("access-control-allow-origin"), c.allowed ? c.origin : "");
    }
}

TEST_F(HttpServerTest, GracefulShutdownFinishesTheRequestInFlightAndClosesWebSockets) {
    auto socket = server_.connectWebSocket("/hubs/probe");
    ASSERT_TRUE(socket);
    // send() returns an error code, so false means that it worked.
    ASSERT_FALSE(socket->send("ping"));
    // The handler subscribes to the shutdown before its first read. Getting the echo back
    // therefore proves that the subscription is in place before stop() is called.
    EXPECT_EQ(socket->receive().value_or(""), "ping");

    // The client must keep reading to answer the server's close frame.
    auto closing = std::async(std::launch::async, [&] { return socket->receive(); });
    auto slow = std::async(std::launch::async, [&] { return server_.request(verb::get, "/api/probe/slow"); });
    // Gives the slow request time to reach its handler. About 250 of its 400 ms are then left when
    // stop() is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto started = std::chrono::steady_clock::now();
    server_.stop();
    // Stopping may wait for the running request but must not hang on the open WebSocket.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    const auto answer = slow.get();
    EXPECT_EQ(answer.status, 200U);
    EXPECT_EQ(answer.json().at("done").as_bool(), true);
    const auto closed = closing.get();
    ASSERT_FALSE(closed);
    // This error means that the closing handshake was completed. A connection that was merely cut
    // would report a different one.
    EXPECT_EQ(closed.error(), boost::beast::websocket::error::closed);
    EXPECT_EQ(socket->closeReason().code, boost::beast::websocket::close_code::going_away);
    // After stop() nothing accepts connections on the port, so the request throws instead of
    // returning a status.
    EXPECT_ANY_THROW((void)server_.request(verb::get, "/api/health"));
}

TEST(AccessLogTest, OneJsonLinePerRequestWithoutQueryOrCredentials) {
    std::ostringstream log;
    {
        // The inner scope destroys the server before the log is read, so the line has been written
        // and nothing else is using the stream.
        TestServer server({}, &log);
        (void)server.request(verb::get, "/api/health?access_token=hunter2", "",
                             {{"Authorization", "Bearer hunter3"}});
    }
    const auto text = log.str();
    // Both made-up tokens start with the same word, so one search covers the query string and the
    // Authorization header.
    EXPECT_EQ(text.find("hunter"), std::string::npos);
    const auto line = boost::json::parse(text.substr(0, text.find('\n'))).as_object();
    EXPECT_EQ(line.at("method").as_string(), "GET");
    EXPECT_EQ(line.at("path").as_string(), "/api/health");
    EXPECT_EQ(line.at("status").as_int64(), 200);
    EXPECT_TRUE(line.at("ms").is_double());
    // The body {"status":"ok"} is 15 bytes long.
    EXPECT_EQ(line.at("bytes").as_int64(), 15);
    EXPECT_TRUE(http::parseIsoTime(line.at("time").as_string()));
}

TEST(IsoTimeTest, FormatsUtcWithMillisecondsAndParsesOffsets) {
    using namespace std::chrono;
    // A time point with a fraction of 250 ms, so that the formatted text must show all three
    // digits.
    const auto time = sys_days(year(2026) / 3 / 1) + hours(9) + minutes(15) + milliseconds(250);
    EXPECT_EQ(http::formatIsoTime(time), "2026-03-01T09:15:00.250Z");
    EXPECT_EQ(http::parseIsoTime("2026-03-01T09:15:00.250Z"), time);
    // 12:15 at three hours ahead of UTC is 09:15 UTC, and the shorter fraction .25 still means 250
    // ms.
    EXPECT_EQ(http::parseIsoTime("2026-03-01T12:15:00.25+03:00"), time);
    // Rejected in turn: a date without a time, a day that February does not have, a time without
    // an offset, and extra text after a valid time.
    for (const char* bad :
         {"2026-03-01", "2026-02-30T00:00:00Z", "2026-03-01T09:15:00", "2026-03-01T09:15:00Zjunk"}) {
        EXPECT_FALSE(http::parseIsoTime(bad)) << bad;
    }
}

}  // namespace
