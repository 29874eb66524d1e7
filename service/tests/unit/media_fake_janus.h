/*
 * Answers Janus API requests in memory. A launcher owns one fake and hands out transports to it;
 * text sent on an open transport is logged, handled at once and answered through the strand to the
 * current listener. The test controls post to that same strand, so the signalling state has no
 * lock and relies on transports and launches running there too. Only the log, the launch count and
 * the launch failure flag are shared with the test's thread, behind a mutex. A feed must be marked
 * as up before a subscriber can join it.
 */
#pragma once

// A stand-in for Janus's VideoRoom, enough of it for the signalling tests: sessions and handles, rooms,
// publishers whose answers mirror their offers, multistream subscribers with Janus's own stream naming
// ("janus" streams, mids "0", "1"...), and the events a test raises on purpose (a publisher's
// PeerConnection coming up, talking, the connection dropping). Everything it receives is logged.

#include <boost/asio/post.hpp>
#include <boost/json.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "media/janus_transport.h"
#include "media/media_strand.h"
#include "media/sdp.h"

namespace parlune::service::testkit {

namespace json = boost::json;

class FakeJanus {
  public:
    // The requests received, in order: "janus" kind, plus the VideoRoom request and the jsep type if any.
    struct Received {
        std::string kind;     // create, attach, message, trickle, destroy
        std::string request;  // the VideoRoom request of a message
        json::object body;
        std::string jsepSdp;
    };

    explicit FakeJanus(media::MediaStrand strand) : strand_(std::move(strand)) {}

    // The launcher the media domain gets, which owns the fake (and its strand, which must not outlive
    // the server's I/O context); each launch connects a fresh transport to it.
    static std::unique_ptr<media::JanusLauncher> launcher(media::MediaStrand strand, FakeJanus*& fake);

    // Test controls, from the test's thread.
    void publisherUp(const std::string& feed) {
        // The feed counts as up even if no publisher has joined under that name yet; only the
        // webrtcup event needs a handle to be sent from.
        post([this, feed] {
            up_.insert(feed);
            if (auto handle = publisherHandles_.find(feed); handle != publisherHandles_.end())
                emit({{"janus", "webrtcup"}, {"sender", handle->second}});
        });
    }
    // Janus's core events about a publisher's PeerConnection: "slowlink", "hangup".
    void publisherEvent(const std::string& feed, const std::string& kind) {
        // Without a publisher for the feed there is no handle to name as sender, so nothing is
        // sent.
        post([this, feed, kind] {
            if (auto handle = publisherHandles_.find(feed); handle != publisherHandles_.end())
                emit({{"janus", kind}, {"sender", handle->second}});
        });
    }
    void talking(const std::string& feed, const std::string& mid, bool talking, int dBov) {
        post([this, feed, mid, talking, dBov] {
            const auto handle = publisherHandles_.find(feed);
            if (handle == publisherHandles_.end()) return;
            json::object data{{"videoroom", talking ? "talking" : "stopped-talking"},
                              {"id", feed},
                              {"mid", mid},
                              {"audio-level-dBov-avg", dBov}};
            emit({{"janus", "event"}, {"sender", handle->second}, {"plugindata", {{"data", data}}}});
        });
    }
    // Janus exits: the connection ends.
    void drop() {
        post([this] {
            // The listener is taken out before it is called. A second drop then finds nothing to
            // close, later events have nowhere to go, and the callback stays alive in the
            // temporary while it runs, even if it destroys the transport.
            if (listener_.closed) std::exchange(listener_, {}).closed();
        });
    }
    // Janus stops answering (until it is dropped and started again).
    void stall() {
        // Requests are still received and logged; only their replies are withheld. Events raised
        // by the test pass as before, and the next successful launch clears the flag.
        post([this] { stalled_ = true; });
    }
    // Applies to launches that begin after this call; a refused launch still counts in launches().
    void failLaunches(bool fail) {
        const std::scoped_lock lock(mutex_);
        failLaunches_ = fail;
    }

    // Returns a copy made under the lock, so the test can walk through it while further requests
    // arrive.
    [[nodiscard]] std::vector<Received> received() const {
        const std::scoped_lock lock(mutex_);
        return log_;
    }
    // An empty request matches any: count("message") counts all plugin messages, count("message",
    // "join") only the joins.
    [[nodiscard]] std::size_t count(const std::string& kind, const std::string& request = {}) const {
        const std::scoped_lock lock(mutex_);
        std::size_t n = 0;
        for (const auto& entry : log_)
            n += entry.kind == kind && (request.empty() || entry.request == request);
        return n;
    }
    [[nodiscard]] int launches() const {
        const std::scoped_lock lock(mutex_);
        return launches_;
    }

  private:
    class Transport;
    class Launcher;
    friend class Transport;

    // What is posted is dropped once the fake is gone (its media service stopped first).
    template <typename F>
    void post(F f) {
        // The work holds a plain this, and the strand may still run it after the fake is
        // destroyed, so it first asks whether alive_ still exists. That check does not keep the
        // fake alive during f, so the fake must not be destroyed while the strand is running its
        // work.
        boost::asio::post(strand_, [alive = std::weak_ptr<int>(alive_), f = std::move(f)]() mutable {
            if (alive.lock()) f();
        });
    }

    // Before a transport starts, and after it is closed or dropped, there is no listener and the
    // message is lost.
    void emit(json::object message) {
        if (listener_.message) listener_.message(std::move(message));
    }
    // Replies go out after the request returns, as from a real socket.
    void reply(json::object message) {
        // The flag is read when the reply is queued, so replies posted before the stall still
        // arrive.
        if (stalled_) return;
        post([this, message = std::move(message)]() mutable { emit(std::move(message)); });
    }

    // Runs inside the transport's send. The request is logged before any reply is queued, so a
    // test that has seen the reply also finds the request in the log. Text that is not a JSON
    // object with a "janus" string throws.
    void receive(const std::string& text) {
        auto message = json::parse(text).as_object();
        Received entry{std::string(message["janus"].as_string()), {}, {}, {}};
        if (auto* body = message.if_contains("body")) {
            entry.body = body->as_object();
            entry.request = std::string(entry.body["request"].as_string());
        }
        if (auto* jsep = message.if_contains("jsep"))
            entry.jsepSdp = std::string(jsep->at("sdp").as_string());
        {
            const std::scoped_lock lock(mutex_);
            log_.push_back(entry);
        }
        // Replies repeat the request's transaction, which is how the client matches them to what
        // it asked.
        const json::value transaction = message["transaction"];
        // Sessions and handles draw from one counter that a relaunch does not reset: the first
        // session gets 1000, a handle attached next 1001, and no id is given out twice.
        if (entry.kind == "create") {
            reply({{"janus", "success"}, {"transaction", transaction}, {"data", {{"id", nextId_++}}}});
        } else if (entry.kind == "attach") {
            reply({{"janus", "success"}, {"transaction", transaction}, {"data", {{"id", nextId_++}}}});
        } else if (entry.kind == "trickle") {
            reply({{"janus", "ack"}, {"transaction", transaction}});
        } else if (entry.kind == "destroy") {
            reply({{"janus", "success"}, {"transaction", transaction}});
        } else if (entry.kind == "message") {
            // The parser stores an integer of this size as signed, so to_number converts it where
            // as_uint64 would throw.
            plugin(message["handle_id"].to_number<std::uint64_t>(), transaction, entry);
        }
    }

    void pluginReply(const json::value& transaction, std::uint64_t handle, json::object data,
                     std::optional<json::object> jsep = std::nullopt) {
        // Janus answers these plugin requests in two steps: an ack that it took the request, then
        // an event with the result under the same transaction. Both go through the strand in this
        // order, so the ack arrives first.
        reply({{"janus", "ack"}, {"transaction", transaction}});
        json::object event{{"janus", "event"},
                           {"transaction", transaction},
                           {"sender", handle},
                           {"plugindata", {{"plugin", "janus.plugin.videoroom"}, {"data", std::move(data)}}}};
        if (jsep) event["jsep"] = std::move(*jsep);
        reply(std::move(event));
    }

    // A plugin error travels inside an ordinary event's data, after the ack, and not as a Janus
    // error message.
    void pluginError(const json::value& transaction, std::uint64_t handle, int code, std::string error) {
        pluginReply(transaction, handle, {{"videoroom", "event"}, {"error_code", code}, {"error", error}});
    }

    void plugin(std::uint64_t handle, const json::value& transaction, const Received& entry) {
        const auto& body = entry.body;
        // Room requests are answered in a single success message, without the ack and event of the
        // other plugin requests.
        if (entry.request == "create" || entry.request == "destroy") {
            const std::string room(body.at("room").as_string());
            // The insert fails if the room is already there, so creating the same room twice gets
            // 427 the second time. The outer message still says success; the error is found only
            // in the plugin data. A destroy request never reaches the insert.
            if (entry.request == "create" && !rooms_.insert(room).second) {
                reply({{"janus", "success"},
                       {"transaction", transaction},
                       {"plugindata", {{"data", {{"error_code", 427}, {"error", "Room exists"}}}}}});
                return;
            }
            if (entry.request == "destroy") rooms_.erase(room);
            reply({{"janus", "success"},
                   {"transaction", transaction},
                   {"plugindata", {{"data", {{"videoroom", "ok"}}}}}});
        } else if (entry.request == "joinandconfigure" || entry.request == "configure") {
            if (entry.request == "joinandconfigure") {
                const std::string feed(body.at("id").as_string());
                // Events raised by feed name are sent from this handle; a feed that joins again
                // replaces it, so they follow the newest one.
                publisherHandles_[feed] = handle;
                feedOf_[handle] = feed;
            }
            // The answer mirrors the offer's m-sections, receiving what it sends.
            std::string answer = "v=0\r\no=- 1 1 IN IP4 198.18.0.1\r\ns=janus\r\nt=0 0\r\n";
            std::vector<std::string> mids;
            for (const auto& section : media::sdp::mediaSections(entry.jsepSdp)) {
                answer += "m=" + section.kind + " 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:" + section.mid + "\r\n";
                // Each offered section gets one answer section with the same mid, in the same
                // order. An offer that sends on mid 1 and only receives on mid 2 is answered with
                // recvonly for 1 and inactive for 2.
                answer += section.sending ? "a=recvonly\r\n" : "a=inactive\r\n";
                if (section.sending && section.kind == "audio") mids.push_back(section.mid);
            }
            feedMids_[feedOf_[handle]] = mids;
            pluginReply(
                transaction, handle,
                {{"videoroom", entry.request == "configure" ? "event" : "joined"}, {"configured", "ok"}},
                json::object{{"type", "answer"}, {"sdp", answer}});
        } else if (entry.request == "join" || entry.request == "update") {
            auto& streams = subscriptions_[handle];
            // A join starts the handle's list and an update appends to it, so streams already
            // subscribed keep their position and with it their mid.
            const auto& wanted = body.at(entry.request == "join" ? "streams" : "subscribe").as_array();
            for (const auto& want : wanted) {
                const std::string feed(want.at("feed").as_string());
                // A feed that publisherUp has not announced since the last launch is refused, and
                // the subscriber gets an error event in place of an offer.
                if (!up_.contains(feed)) {
                    pluginError(transaction, handle, 428, "No such feed (" + feed + ")");
                    return;
                }
                streams.push_back({feed, std::string(want.at("mid").as_string())});
            }
            pluginReply(transaction, handle,
                        subscriberData(handle, entry.request == "join" ? "attached" : "updated"),
                        json::object{{"type", "offer"}, {"sdp", subscriberOffer(handle)}});
        } else if (entry.request == "start") {
            // The subscriber's own answer is kept in the log for the test, and its content is not
            // checked.
            pluginReply(transaction, handle, {{"videoroom", "event"}, {"started", "ok"}});
        }
    }

    // The mid is the stream's position in the subscription list, while feed_mid is the publisher's
    // own. Subscribing to feed "a" mid "1" and then feed "b" mid "0" gives the mids "0" and "1".
    // subscriberOffer numbers the same list the same way, so data and offer agree.
    json::object subscriberData(std::uint64_t handle, const std::string& what) {
        json::array streams;
        int mid = 0;
        for (const auto& [feed, feedMid] : subscriptions_[handle]) {
            streams.push_back(json::object{{"type", "audio"},
                                           {"active", true},
                                           {"mid", std::to_string(mid++)},
                                           {"feed_id", feed},
                                           {"feed_mid", feedMid}});
        }
        return {{"videoroom", what}, {"streams", std::move(streams)}};
    }

    std::string subscriberOffer(std::uint64_t handle) {
        std::string sdp = "v=0\r\no=- 2 2 IN IP4 198.18.0.1\r\ns=janus\r\nt=0 0\r\n";
        for (std::size_t mid = 0; mid < subscriptions_[handle].size(); ++mid) {
            const auto id = std::to_string(mid);
            // The stream name stands both in the section's msid line and in its ssrc line, the two
            // places that can carry it. The section with mid 1 gets "janus janus1" and ssrc 1001.
            sdp += "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:" + id + "\r\na=sendonly\r\na=msid:janus janus" +
                   id + "\r\na=ssrc:" + std::to_string(1000 + mid) + " msid:janus janus" + id + "\r\n";
        }
        return sdp;
    }

    media::MediaStrand strand_;
    // Its value is never used; it expires with the fake, and posted work checks for that.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
    media::JanusTransport::Listener listener_;
    const void* current_ = nullptr;  // the transport the listener belongs to
    std::uint64_t nextId_ = 1000;
    bool stalled_ = false;
    std::set<std::string> rooms_;
    std::set<std::string> up_;
    std::map<std::string, std::uint64_t> publisherHandles_;
    std::map<std::uint64_t, std::string> feedOf_;
    std::map<std::string, std::vector<std::string>> feedMids_;
    // For each subscriber handle, the pairs of feed and publisher mid in the order they were asked
    // for.
    std::map<std::uint64_t, std::vector<std::pair<std::string, std::string>>> subscriptions_;

    mutable std::mutex mutex_;  // what the test thread reads
    std::vector<Received> log_;
    bool failLaunches_ = false;
    int launches_ = 0;
};

class FakeJanus::Transport final : public media::JanusTransport {
  public:
    explicit Transport(FakeJanus& fake) : fake_(fake) {}
    // A transport destroyed without being closed still takes its listener out of the fake, which
    // must outlive it.
    ~Transport() override { close(); }
    void start(Listener listener) override {
        fake_.listener_ = std::move(listener);
        fake_.current_ = this;
    }
    void send(std::string text) override {
        if (open_) fake_.receive(text);
    }
    void close() override {
        // Closing twice does nothing, and a transport that is no longer the current one leaves the
        // listener alone. Otherwise an old transport destroyed after a relaunch would cut off the
        // new one.
        if (!std::exchange(open_, false) || fake_.current_ != this) return;
        fake_.listener_ = {};
        fake_.current_ = nullptr;
    }

  private:
    FakeJanus& fake_;
    bool open_ = true;
};

class FakeJanus::Launcher final : public media::JanusLauncher {
  public:
    // owned_ is declared before fake_ and so is initialised first, which lets fake_ refer to the
    // object it holds.
    explicit Launcher(media::MediaStrand strand)
        : owned_(std::make_unique<FakeJanus>(std::move(strand))), fake_(*owned_) {}
    FakeJanus& fake() { return fake_; }
    boost::asio::awaitable<std::expected<std::unique_ptr<media::JanusTransport>, std::string>> launch()
        override {
        {
            const std::scoped_lock lock(fake_.mutex_);
            ++fake_.launches_;
            if (fake_.failLaunches_) co_return std::unexpected("the fake Janus refuses to start");
        }
        // A restarted Janus has forgotten its rooms and connections. The log, the launch count and
        // the id counter carry on, so a test can count requests across restarts.
        fake_.rooms_.clear();
        fake_.up_.clear();
        fake_.stalled_ = false;
        co_return std::make_unique<Transport>(fake_);
    }
    void stop() override {}

  private:
    std::unique_ptr<FakeJanus> owned_;
    FakeJanus& fake_;
};

// Defined down here because it needs the complete Launcher. The pointer handed back through fake
// is valid only as long as the returned launcher lives.
inline std::unique_ptr<media::JanusLauncher> FakeJanus::launcher(media::MediaStrand strand,
                                                                 FakeJanus*& fake) {
    auto launcher = std::make_unique<Launcher>(std::move(strand));
    fake = &launcher->fake();
    return launcher;
}

}  // namespace parlune::service::testkit
