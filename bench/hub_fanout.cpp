// Fan-out of the chat hub: 1,000 WebSocket clients on loopback in one group of the real hub, events
// published to the group, measured from the publish call to the last client's arrival. The same clients
// then listen to a bare Beast WebSocket broadcast server sending the same bytes, as the floor to compare
// with. Harness only: the access verifier and the allow-all rule below stand in for the auth and
// servers domains.
//
//   parlune-bench-hub-fanout [clients] [paced events] [burst events]

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/object.hpp>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "auth/access_verifier.h"
#include "hub/groups.h"
#include "hub/hub_domain.h"
#include "hub/hub_service.h"
#include "hub/protocol.h"

namespace {

using namespace parlune::service;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace json = boost::json;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using SharedFrame = std::shared_ptr<const std::string>;

// Measures how long a published event takes to reach the last client of a group, and how many
// events per second get through in a burst, first for the hub and then for the bare server. Both
// runs go through measure, which differs only in the port, the client handshake and the publish
// callback it is given. It starts the clients, blocks until they are all ready, publishes, and
// waits on a DeliveryBoard that the client coroutines update from their own threads. The sequence
// number in the payload ties an arrival to its publish call, and sender and receivers read the
// same steady clock because they share one process.
constexpr std::string_view kEventName = "BenchEvent";
constexpr std::string_view kGroupId = "bench";
// Applies to each wait separately: once for all clients to get ready, once per paced event, and
// once for the whole burst.
constexpr std::chrono::seconds kWaitLimit{20};

// A message-sized payload: the sequence number leads so clients find it without parsing JSON.
json::array eventArguments(std::size_t seq) {
    // Apart from the digits of seq the content is fixed, so frames of one run differ in size by a
    // few bytes at most.
    return json::array{json::object{{"seq", seq},
                                    {"channelId", "1001"},
                                    {"authorId", "2002"},
                                    {"content", std::string(200, 'm')},
                                    {"createdAt", "2026-03-01T09:15:00.250Z"}}};
}

// Returns nothing for records that are not bench events, so other hub traffic is passed over
// instead of being counted.
std::optional<std::size_t> sequenceOf(std::string_view record) {
    if (record.find(kEventName) == std::string_view::npos) return std::nullopt;
    const auto at = record.find("\"seq\":");
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t seq = 0;
    // The search stops at the opening quote and the six characters of "seq": are skipped. For
    // "seq":17,"channelId" parsing starts at the 1 and ends at the comma, giving 17.
    const char* begin = record.data() + at + 6;
    if (std::from_chars(begin, record.data() + record.size(), seq).ec != std::errc()) return std::nullopt;
    return seq;
}

// Counts each event's arrivals and keeps the time of the last one.
class DeliveryBoard {
  public:
    DeliveryBoard(std::size_t clients, std::size_t events)
        : clients_(clients), counts_(events, 0), last_(events) {}

    void arrived(std::size_t seq) {
        // The clock is read before the lock is taken, so time spent waiting for other clients'
        // threads does not count as delivery time.
        const auto now = Clock::now();
        const std::scoped_lock lock(mutex_);
        if (seq >= counts_.size()) return;
        last_[seq] = now;
        // Equality rather than at-least makes an event count as complete exactly once, even if an
        // extra arrival follows. Waiters are woken only here, not on each of the earlier arrivals,
        // which keeps the measuring thread asleep.
        if (++counts_[seq] == clients_) {
            ++complete_;
            changed_.notify_all();
        }
    }

    void clientReady() {
        const std::scoped_lock lock(mutex_);
        ++ready_;
        changed_.notify_all();
    }

    bool waitReady() {
        return waitUntil([&] { return ready_ >= clients_; });
    }
    // seq must be below the number of events the board was built with, as the index is not checked
    // here.
    bool waitEvent(std::size_t seq) {
        return waitUntil([&] { return counts_[seq] >= clients_; });
    }
    // Counts completed events from the start of the run, so the caller passes paced and burst
    // events together.
    bool waitComplete(std::size_t events) {
        return waitUntil([&] { return complete_ >= events; });
    }

    // Meaningful once waitEvent or waitComplete has returned true. Before the first arrival it is
    // a default time point, not a time in this run.
    Clock::time_point lastArrival(std::size_t seq) {
        const std::scoped_lock lock(mutex_);
        return last_[seq];
    }

  private:
    template <typename Predicate>
    bool waitUntil(Predicate done) {
        std::unique_lock lock(mutex_);
        // The predicate is tested under the lock before sleeping, so a notification sent before
        // the wait began is not lost. On timeout the predicate's last value is returned, which is
        // how callers see false.
        return changed_.wait_for(lock, kWaitLimit, done);
    }

    std::size_t clients_;
    // Guards the counters and times below. Client threads write them while the measuring thread
    // reads; clients_ is fixed at construction and needs no lock.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> counts_;
    std::vector<Clock::time_point> last_;
    std::size_t complete_ = 0;
    std::size_t ready_ = 0;
};

// One listening client. For the hub it completes the handshake and joins the group first; for the bare
// server it waits for the greeting. Either way it counts as ready only when a publish will reach it.
asio::awaitable<void> runClient(tcp::endpoint endpoint, std::string target, bool speaksHub,
                                DeliveryBoard& board) {
    // The executor is the strand passed to co_spawn, so this client's stream is never used by two
    // threads at once.
    websocket::stream<beast::tcp_stream> socket(co_await asio::this_coro::executor);
    co_await beast::get_lowest_layer(socket).async_connect(endpoint, asio::use_awaitable);
    co_await socket.async_handshake("127.0.0.1", target, asio::use_awaitable);
    beast::flat_buffer buffer;
    if (speaksHub) {
        const std::string separator(1, hub::kRecordSeparator);
        // Hub records end with a separator, so the protocol handshake and the join call can travel
        // together in one WebSocket message.
        const std::string hello = R"({"protocol":"json","version":1})" + separator +
                                  R"({"type":1,"invocationId":"join","target":"JoinServer","arguments":[")" +
                                  std::string(kGroupId) + "\"]}" + separator;
        socket.text(true);
        co_await socket.async_write(asio::buffer(hello), asio::use_awaitable);
        while (true) {
            co_await socket.async_read(buffer, asio::use_awaitable);
            const std::string text = beast::buffers_to_string(buffer.data());
            buffer.consume(buffer.size());
            // Skips anything that is not the reply to the join call, such as the answer to the
            // protocol handshake.
            if (text.find(R"("invocationId":"join")") == std::string::npos) continue;
            // Throwing ends only this client. Its error is printed by the completion handler in
            // ClientSwarm, and waitReady then times out because the client is never counted.
            if (text.find("\"error\"") != std::string::npos)
                throw std::runtime_error("JoinServer was refused");
            break;
        }
    } else {
        // The bare server greets a client once it is on its broadcast list.
        co_await socket.async_read(buffer, asio::use_awaitable);
        buffer.consume(buffer.size());
    }
    // Must come after the join or the greeting: publishing starts once all clients have reported,
    // and an event sent earlier could miss this one and leave its count short for good.
    board.clientReady();
    while (true) {
        // The error comes back as a value, so a closed connection ends the client quietly instead
        // of being reported as a failure.
        auto [error, bytes] = co_await socket.async_read(buffer, asio::as_tuple(asio::use_awaitable));
        if (error) co_return;
        const auto data = buffer.cdata();
        // A flat_buffer keeps its bytes contiguous, so one view covers the whole message. The view
        // points into the buffer, which is why the buffer is consumed only after the records have
        // been read.
        const std::string_view text(static_cast<const char*>(data.data()), data.size());
        std::size_t start = 0;
        while (start < text.size()) {
            // One message may carry several records. With records of 300 and 310 bytes, each
            // followed by a separator, the starts are 0, 301 and 612, and the last equals the size
            // and ends the loop. Text without a separator counts as one record.
            auto end = text.find(hub::kRecordSeparator, start);
            if (end == std::string_view::npos) end = text.size();
            if (auto seq = sequenceOf(text.substr(start, end - start))) board.arrived(*seq);
            start = end + 1;
        }
        buffer.consume(buffer.size());
    }
}

// The clients of one run, on their own threads.
class ClientSwarm {
  public:
    // The board is held by reference in the client coroutines and must outlive the swarm. The work
    // guard keeps the threads running even when no client has work pending.
    ClientSwarm(std::uint16_t port, std::size_t clients, bool speaksHub, DeliveryBoard& board)
        : io_(2), work_(asio::make_work_guard(io_)) {
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        for (std::size_t i = 0; i < clients; ++i) {
            // Each hub client gets a token of its own, in the form TokenIsUserVerifier accepts, so
            // the hub sees distinct users.
            std::string target = speaksHub ? "/hubs/chat?access_token=bench-user-" + std::to_string(i) : "/";
            // One strand per client: the two threads can serve different clients in parallel, but
            // never the same one.
            asio::co_spawn(asio::make_strand(io_), runClient(endpoint, std::move(target), speaksHub, board),
                           [](std::exception_ptr error) {
                               if (!error) return;
                               try {
                                   std::rethrow_exception(error);
                               } catch (const std::exception& e) {
                                   std::cerr << "[bench] client failed: " << e.what() << '\n';
                               }
                           });
        }
        // The threads start after the loop, so no client begins connecting until all of them have
        // been spawned.
        for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { io_.run(); });
    }
    ClientSwarm(const ClientSwarm&) = delete;
    ClientSwarm& operator=(const ClientSwarm&) = delete;
    // stop makes run return even though clients are still waiting in a read. Joining comes before
    // the members go, so no thread can touch the io_context or the board afterwards.
    ~ClientSwarm() {
        work_.reset();
        io_.stop();
        for (auto& thread : threads_) thread.join();
    }

  private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::vector<std::thread> threads_;
};

// The floor: accept, then write every broadcast frame to every socket, one write at a time per socket.
class BareBroadcastServer {
  public:
    BareBroadcastServer() : io_(2), acceptor_(io_) {}
    BareBroadcastServer(const BareBroadcastServer&) = delete;
    BareBroadcastServer& operator=(const BareBroadcastServer&) = delete;
    // The threads are joined before the sessions and the io_context are destroyed, since handlers
    // on those threads use both.
    ~BareBroadcastServer() {
        io_.stop();
        for (auto& thread : threads_) thread.join();
    }

    std::uint16_t start() {
        // Port 0 lets the system pick a free port, which is read back and returned once the socket
        // is listening. Clients may therefore connect as soon as start returns.
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen(asio::socket_base::max_listen_connections);
        asio::co_spawn(io_, acceptLoop(), asio::detached);
        for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { io_.run(); });
        return acceptor_.local_endpoint().port();
    }

    // Called from the measuring thread. The lock keeps the list still while serve may be adding to
    // it, and it is held only briefly because send queues the frame and never waits for the
    // network. All sessions share one copy of the bytes.
    void broadcast(const SharedFrame& frame) {
        const std::scoped_lock lock(mutex_);
        for (const auto& session : sessions_) session->send(frame);
    }

  private:
    class Session : public std::enable_shared_from_this<Session> {
      public:
        explicit Session(tcp::socket socket) : socket_(std::move(socket)) {}
        websocket::stream<beast::tcp_stream>& socket() { return socket_; }

        void send(const SharedFrame& frame) {
            const std::scoped_lock lock(mutex_);
            queue_.push_back(frame);
            // Only the send that finds no writer active starts one. If three frames come in while
            // the session is idle, the first posts writeNext and the other two are just queued for
            // it to pick up.
            if (std::exchange(writing_, true)) return;
            // The stream belongs to the session's strand, while send may run on another thread, so
            // the write is posted there. The captured pointer keeps the session alive until it
            // runs.
            asio::post(socket_.get_executor(), [self = shared_from_this()] { self->writeNext(); });
        }

      private:
        // Runs on the strand and calls itself again from the completion of each write, because a
        // Beast stream allows one outstanding write at a time.
        void writeNext() {
            SharedFrame next;
            {
                const std::scoped_lock lock(mutex_);
                // The empty check and the clearing of writing_ share one lock. Otherwise a send
                // between the two would see a writer still active and leave its frame queued with
                // nobody to write it.
                if (queue_.empty()) {
                    writing_ = false;
                    return;
                }
                next = queue_.front();
                queue_.pop_front();
            }
            socket_.text(true);
            // The handler holds the frame and the session, since the buffer passed to async_write
            // only refers to the bytes and does not own them.
            socket_.async_write(asio::buffer(*next),
                                [self = shared_from_this(), next](beast::error_code error, std::size_t) {
                                    if (!error) self->writeNext();
                                });
        }

        websocket::stream<beast::tcp_stream> socket_;
        // Guards queue_ and writing_. broadcast takes it while holding the server's mutex, so code
        // holding this one must not take the server's.
        std::mutex mutex_;
        std::deque<SharedFrame> queue_;
        bool writing_ = false;
    };

    asio::awaitable<void> acceptLoop() {
        while (true) {
            // Each accepted socket gets its own strand, which its serve coroutine and its writes
            // then share.
            auto [error, socket] =
                co_await acceptor_.async_accept(asio::make_strand(io_), asio::as_tuple(asio::use_awaitable));
            if (error) co_return;
            // Read before the socket is moved into serve.
            auto executor = socket.get_executor();
            asio::co_spawn(executor, serve(std::move(socket)), asio::detached);
        }
    }

    asio::awaitable<void> serve(tcp::socket socket) {
        auto session = std::make_shared<Session>(std::move(socket));
        // Sends each message as a single frame instead of splitting it to fit the write buffer.
        session->socket().auto_fragment(false);
        auto [accepted] = co_await session->socket().async_accept(asio::as_tuple(asio::use_awaitable));
        // A failed handshake leaves before the session is listed, so broadcast never sees a
        // half-open connection.
        if (accepted) co_return;
        {
            const std::scoped_lock lock(mutex_);
            sessions_.push_back(session);
        }
        // The handshake's answer reaches the client before the session is listed; the greeting comes after.
        session->send(std::make_shared<const std::string>("ready"));
        beast::flat_buffer buffer;
        // What clients send is discarded, but reading must go on: Beast handles pings and close
        // frames only while a read is active.
        while (true) {
            auto [error, bytes] =
                co_await session->socket().async_read(buffer, asio::as_tuple(asio::use_awaitable));
            if (error) co_return;
            buffer.consume(buffer.size());
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    // Shared ownership keeps a session available to broadcast apart from its serve coroutine.
    // Guarded by mutex_.
    std::vector<std::shared_ptr<Session>> sessions_;
};

class TokenIsUserVerifier final : public auth::AccessVerifier {
  public:
    [[nodiscard]] std::expected<auth::VerifiedAccess, http::ApiError> verify(
        std::string_view token) const override {
        if (!token.starts_with("bench-user-")) return std::unexpected(http::ApiError::unauthorized());
        return auth::VerifiedAccess{std::string(token), "bench"};
    }
};

// The numbers count only when complete is true; measure returns them as zeros when a wait times
// out.
struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
    double eventsPerSecond = 0;
    bool complete = false;
};

// Takes a copy to sort and picks the nearest rank. With 200 samples, 0.5 gives 0.5 * 199 + 0.5 =
// 100, and 0.99 gives 197.51, cut to index 197. samples must not be empty, because size() - 1
// would wrap around.
double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

struct Plan {
    std::size_t clients = 1000;
    std::size_t pacedEvents = 200;
    std::size_t burstEvents = 300;
};

// Paced events give the latency of one event on an otherwise idle server; the burst gives throughput.
Figures measure(const Plan& plan, std::uint16_t port, bool speaksHub,
                const std::function<void(std::size_t seq)>& publish) {
    // Declared before the swarm so that it is destroyed after it: the client threads are joined
    // while the board still exists.
    DeliveryBoard board(plan.clients, plan.pacedEvents + plan.burstEvents);
    ClientSwarm swarm(port, plan.clients, speaksHub, board);
    Figures figures;
    if (!board.waitReady()) {
        std::cerr << "[bench] not every client connected\n";
        return figures;
    }
    std::vector<double> latencies;
    for (std::size_t seq = 0; seq < plan.pacedEvents; ++seq) {
        // Taken before publish, so building and queueing the event are part of the latency.
        const auto published = Clock::now();
        publish(seq);
        // Waiting here keeps a single event in flight, so no latency includes queueing behind an
        // earlier event.
        if (!board.waitEvent(seq)) {
            std::cerr << "[bench] event " << seq << " did not reach every client\n";
            return figures;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(board.lastArrival(seq) - published).count());
    }
    const auto burstStart = Clock::now();
    // Burst numbers continue after the paced ones, 200 to 499 with the default plan, so each event
    // has its own slot on the board.
    for (std::size_t seq = plan.pacedEvents; seq < plan.pacedEvents + plan.burstEvents; ++seq) publish(seq);
    if (!board.waitComplete(plan.pacedEvents + plan.burstEvents)) {
        std::cerr << "[bench] the burst did not reach every client\n";
        return figures;
    }
    // Takes the latest arrival over the whole burst rather than trusting the highest number to be
    // the last one in.
    Clock::time_point lastArrival = burstStart;
    for (std::size_t seq = plan.pacedEvents; seq < plan.pacedEvents + plan.burstEvents; ++seq) {
        lastArrival = std::max(lastArrival, board.lastArrival(seq));
    }
    const double seconds = std::chrono::duration<double>(lastArrival - burstStart).count();
    figures.medianMs = percentile(latencies, 0.5);
    figures.p99Ms = percentile(latencies, 0.99);
    // For example, 300 events whose last arrival comes 0.5 s after the burst began give 600 events
    // per second.
    figures.eventsPerSecond = static_cast<double>(plan.burstEvents) / seconds;
    figures.complete = true;
    return figures;
}

Figures measureHub(const Plan& plan, const std::filesystem::path& dataDir) {
    config::Config config;
    config.listenHost = "127.0.0.1";
    // Port 0 asks for any free port; the real one comes from start below.
    config.listenPort = 0;
    config.dataDir = dataDir;
    config.publicOrigin = "http://127.0.0.1";
    config.clientDist = dataDir / "no-client";
    config.jwtSecret = "bench-secret-bench-secret-bench-secret";
    config.threads = 2;
    config.maxConnectionsPerAddress = plan.clients + 1;  // every client connects from loopback

    std::shared_ptr<hub::HubService> hubService;
    // The order matters: the verifier is provided ahead of the hub's own setup, and the last entry
    // follows it because it looks up the HubService and opens server groups to the bench users.
    const std::vector<app::DomainSetup> domains{
        [](app::AppContext& context) {
            context.services.provide<auth::AccessVerifier>(std::make_shared<TokenIsUserVerifier>());
        },
        hub::registerRoutes,
        [&](app::AppContext& context) {
            hubService = context.services.find<hub::HubService>();
            hubService->setGroupAccessRule(hub::GroupKind::server,
                                           [](const auto&, const auto&) { return true; });
        },
    };
    auto app = app::App::create(std::move(config), domains, nullptr);
    if (!app) throw std::runtime_error("the service did not assemble: " + app.error());
    auto bound = (*app)->start();
    if (!bound) throw std::runtime_error("the service did not listen: " + bound.error());

    // Clients join with the bare id, while publishing needs the full group name, which serverGroup
    // builds from the same id.
    const std::string group = hub::serverGroup(kGroupId);
    // measure destroys its swarm before returning, so the clients are gone by the time the app is
    // stopped.
    auto figures = measure(plan, bound->port(), true, [&](std::size_t seq) {
        hubService->publisher().publishToGroup(group, kEventName, eventArguments(seq));
    });
    (*app)->stop();
    (*app)->wait();
    return figures;
}

Figures measureBare(const Plan& plan) {
    BareBroadcastServer server;
    const auto port = server.start();
    // The frame is built inside the callback, so serialising the event is timed here just as it is
    // for the hub. It is built once and shared by all sessions.
    return measure(plan, port, false, [&](std::size_t seq) {
        server.broadcast(
            std::make_shared<const std::string>(hub::buildInvocation(kEventName, eventArguments(seq))));
    });
}

// Both ends of each connection live in this process, so 1,000 clients need about 2,000
// descriptors. Raising the soft limit up to the hard one needs no privilege; if it fails, the run
// goes on with the old limit.
void raiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A missing, unreadable, overflowing or zero value gives the fallback. Ruling out zero matters to
// measure, which needs at least one latency sample for its percentiles.
std::size_t argument(int argc, char** argv, int index, std::size_t fallback) {
    if (index >= argc) return fallback;
    std::size_t value = 0;
    const std::string_view text(argv[index]);
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() || value == 0) {
        return fallback;
    }
    return value;
}

void print(const char* name, const Figures& figures) {
    std::printf("%-28s median %7.2f ms   p99 %7.2f ms   %9.0f events/s\n", name, figures.medianMs,
                figures.p99Ms, figures.eventsPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
    raiseFileLimit();
    const Plan plan{argument(argc, argv, 1, 1000), argument(argc, argv, 2, 200),
                    argument(argc, argv, 3, 300)};
    // mkdtemp replaces the six X characters in place, so the path has to be a writable string.
    std::string folder = (std::filesystem::temp_directory_path() / "parlune-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::cerr << "cannot create a temporary folder\n";
        return 1;
    }
    int status = 0;
    try {
        std::printf("hub fan-out: %zu clients in one group, %zu paced events, then a burst of %zu\n",
                    plan.clients, plan.pacedEvents, plan.burstEvents);
        // The hub is stopped before the bare server starts, so the two runs do not compete for the
        // processor.
        const Figures hubFigures = measureHub(plan, std::filesystem::path(folder) / "data");
        const Figures bareFigures = measureBare(plan);
        // A run that timed out would print zeros and a meaningless ratio, so nothing is compared
        // unless both finished.
        if (!hubFigures.complete || !bareFigures.complete) {
            status = 1;
        } else {
            print("hub (publish -> last client)", hubFigures);
            print("bare Beast broadcast", bareFigures);
            // Above 1 means the hub is slower for the latencies but faster for throughput. Medians
            // of 6 ms and 4 ms print as x1.50.
            std::printf("hub / bare: median latency x%.2f, p99 x%.2f, throughput x%.2f\n",
                        hubFigures.medianMs / bareFigures.medianMs, hubFigures.p99Ms / bareFigures.p99Ms,
                        hubFigures.eventsPerSecond / bareFigures.eventsPerSecond);
        }
    } catch (const std::exception& error) {
        std::cerr << "[bench] " << error.what() << '\n';
        status = 1;
    }
    std::error_code ignored;
    // Reached after a caught exception too. The error_code overload keeps a failed cleanup from
    // throwing, and it does not change the exit status.
    std::filesystem::remove_all(folder, ignored);
    return status;
}
