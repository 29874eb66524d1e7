#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <chrono>
#include <future>
#include <thread>

#include "accounts_test_support.h"
#include "auth/password_workers.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;
using std::chrono::seconds;
using testkit::expectError;

// Holds password workers busy until released, from a thread of its own as an I/O thread would.
class Blocker {
  public:
    explicit Blocker(auth::PasswordWorkers& workers) : released_(release_.get_future().share()) {
        boost::asio::co_spawn(io_, workers.run([released = released_](const auth::PasswordHasher&) {
            released.wait();
            return true;
        }),
                              boost::asio::detached);
        thread_ = std::jthread([this] { io_.run(); });
    }
    Blocker(const Blocker&) = delete;
    Blocker& operator=(const Blocker&) = delete;
    ~Blocker() { release(); }

    void release() {
        if (!released_.valid() || released_.wait_for(seconds(0)) == std::future_status::ready) return;
        release_.set_value();
    }

  private:
    boost::asio::io_context io_;
    std::promise<void> release_;
    std::shared_future<void> released_;
    std::jthread thread_;
};

// Waits up to a few seconds for the workers to hold `count` pieces of work.
bool backlogReaches(const auth::PasswordWorkers& workers, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + seconds(10);
    while (workers.backlog() != count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AuthPasswordWorkers, RefuseAtOnceWhenFullAndOnceStopping) {
    auth::PasswordWorkers workers(auth::PasswordHasher(auth::PasswordHashCost::minimal()), 1, 1);
    // Each blocker hands its work over from its own thread, so either may be the one running: both are
    // released before either is joined.
    Blocker first(workers);
    Blocker second(workers);
    ASSERT_TRUE(backlogReaches(workers, 2));

    boost::asio::io_context io;
    auto refused = boost::asio::co_spawn(
        io, workers.run([](const auth::PasswordHasher& hasher) { return hasher.hash("correct horse"); }),
        boost::asio::use_future);
    io.run();
    auto answer = refused.get();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), auth::PasswordWorkRefusal::busy);

    // Stopping waits for the admitted work, then refuses everything.
    auto stopped = std::async(std::launch::async, [&] { workers.stop(); });
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    first.release();
    second.release();
    stopped.get();
    EXPECT_EQ(workers.backlog(), 0U);
    io.restart();
    auto late = boost::asio::co_spawn(
        io, workers.run([](const auth::PasswordHasher& hasher) { return hasher.hash("correct horse"); }),
        boost::asio::use_future);
    io.run();
    EXPECT_EQ(late.get().error(), auth::PasswordWorkRefusal::stopping);
}

TEST(AuthPasswordWorkers, AFullQueueAnswersAtOnceWhileOtherRequestsAreServed) {
    testkit::AccountsServer::Options options;
    options.passwordThreads = 1;
    options.passwordQueue = 2;
    testkit::AccountsServer server(options);  // two I/O threads
    server.registerUser("olga");
    auto workers = server.server().app().context().services.find<auth::PasswordWorkers>();
    ASSERT_NE(workers, nullptr);

    // The only worker is taken; two sign-ups wait for it, as many as the service has I/O threads. (The
    // blocker is released before the sign-ups are waited for, also when the test stops early.)
    std::future<testkit::HttpResult> first;
    std::future<testkit::HttpResult> second;
    Blocker blocker(*workers);
    ASSERT_TRUE(backlogReaches(*workers, 1));
    const auto signUp = [&](const std::string& username) {
        return std::async(std::launch::async, [&server, username] {
            return server.call(verb::post, "/api/auth/register", {},
                               boost::json::object{{"username", username},
                                                   {"email", username + "@example.com"},
                                                   {"password", "correct horse"},
                                                   {"acceptedLegalDocuments", testkit::currentAgreements()}});
        });
    };
    first = signUp("pavel");
    second = signUp("quinn");
    ASSERT_TRUE(backlogReaches(*workers, 3));

    // Neither holds an I/O thread: other requests are served, and a full queue answers at once.
    EXPECT_EQ(server.call(verb::get, "/api/legal/catalog").status, 200U);
    const auto login =
        server.call(verb::post, "/api/auth/login", {},
                    boost::json::object{{"identifier", "olga"}, {"password", "correct horse"}});
    expectError(login, 429, "common.rate_limited");
    EXPECT_EQ(login.header("retry-after"), "1");
    EXPECT_EQ(signUp("rosa").get().status, 429U);
    // What needs no hashing is answered first: a taken name, a bad field.
    expectError(signUp("olga").get(), 409, "auth.username_taken");
    expectError(signUp("x").get(), 400, "auth.username_invalid");
    EXPECT_EQ(first.wait_for(seconds(0)), std::future_status::timeout);

    blocker.release();
    EXPECT_EQ(first.get().status, 200U);
    EXPECT_EQ(second.get().status, 200U);
    EXPECT_EQ(server
                  .call(verb::post, "/api/auth/login", {},
                        boost::json::object{{"identifier", "olga"}, {"password", "correct horse"}})
                  .status,
              200U);
}

}  // namespace
