/*
 * Turns Janus's message stream into calls that can be awaited. A request takes a fresh
 * transaction, parks a Pending in pending_ and resumes when received() finds a message with that
 * transaction, when the timeout passes, or when failAll() ends the wait. The public calls around
 * it build the JSON and pick ids out of the reply. start() has to come first: until it sets open_,
 * request() fails at once and send() drops its message.
 */
#include "media/janus_client.h"

#include <boost/json/serialize.hpp>
#include <utility>

#include "media/janus_json.h"

namespace parlune::service::media {

namespace json = boost::json;
using namespace janus_json;

namespace {

// A missing code, or one that is not a signed integer, reads as 0, the value noAnswer() uses too.
int codeAt(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value == nullptr || !value->is_int64()) return 0;
    return static_cast<int>(value->get_int64());
}

// The failure a reply carries, core or plugin, if any.
std::optional<JanusFailure> failureIn(const json::object& reply) {
    // The core refuses in the message itself, with the details in its "error" object.
    if (textAt(reply, "janus") == "error") {
        const auto* error = objectAt(reply, "error");
        if (error == nullptr) return JanusFailure{0, "Janus refused the request"};
        return JanusFailure{codeAt(*error, "code"), textAt(*error, "reason")};
    }
    // A plugin refuses inside an otherwise ordinary reply, so the message kind does not show it.
    // An "event" whose data holds error_code 427 becomes JanusFailure{427, ...}, which callers can
    // compare with kJanusRoomExists.
    const auto* data = pluginData(reply);
    if (data != nullptr && data->contains("error_code")) {
        return JanusFailure{codeAt(*data, "error_code"), textAt(*data, "error")};
    }
    return std::nullopt;
}

JanusFailure noAnswer(std::string reason) {
    return {0, std::move(reason)};
}

}  // namespace

JanusClient::JanusClient(MediaStrand strand, std::unique_ptr<JanusTransport> transport,
                         std::chrono::milliseconds timeout)
    : strand_(std::move(strand)), transport_(std::move(transport)), timeout_(timeout) {}

JanusClient::~JanusClient() {
    close();
}

void JanusClient::start(std::function<void(const json::object&)> onEvent, std::function<void()> onClosed) {
    onEvent_ = std::move(onEvent);
    open_ = true;
    transport_->start({[this](json::object message) { received(std::move(message)); },
                       [this, onClosed = std::move(onClosed)] {
                           // Whichever of this callback and close() comes first clears open_; the
                           // other then does nothing, so onClosed cannot follow a deliberate
                           // close.
                           if (!std::exchange(open_, false)) return;
                           failAll("The connection to Janus was lost.");
                           if (onClosed) onClosed();
                       }});
}

void JanusClient::close() {
    // open_ is cleared before the transport closes, so a closing reported from within that call is
    // already ignored. Repeated calls, the destructor's included, return here.
    if (!std::exchange(open_, false)) return;
    transport_->close();
    failAll("The connection to Janus was closed.");
}

boost::asio::awaitable<std::expected<std::uint64_t, JanusFailure>> JanusClient::createSession() {
    json::object create{{"janus", "create"}};
    auto reply = co_await request(std::move(create));
    if (!reply) co_return std::unexpected(reply.error());
    const auto* data = objectAt(*reply, "data");
    // Refusals have already returned as failures, so only a success lacking a usable id is left to
    // catch.
    const auto id = data != nullptr ? idAt(*data, "id") : std::nullopt;
    if (!id) co_return std::unexpected(noAnswer(std::string("Janus answered a session without an id.")));
    co_return *id;
}

boost::asio::awaitable<std::expected<std::uint64_t, JanusFailure>> JanusClient::attachVideoRoom(
    std::uint64_t session) {
    json::object attach{{"janus", "attach"}, {"session_id", session}, {"plugin", "janus.plugin.videoroom"}};
    auto reply = co_await request(std::move(attach));
    if (!reply) co_return std::unexpected(reply.error());
    const auto* data = objectAt(*reply, "data");
    const auto id = data != nullptr ? idAt(*data, "id") : std::nullopt;
    if (!id) co_return std::unexpected(noAnswer(std::string("Janus attached a handle without an id.")));
    co_return *id;
}

boost::asio::awaitable<JanusReply> JanusClient::message(std::uint64_t session, std::uint64_t handle,
                                                        json::object body, std::optional<json::object> jsep) {
    json::object message{
        {"janus", "message"}, {"session_id", session}, {"handle_id", handle}, {"body", std::move(body)}};
    // Without an offer or answer the member is left out altogether, not sent as null.
    if (jsep) message["jsep"] = std::move(*jsep);
    co_return co_await request(std::move(message));
}

// The fixed transaction cannot equal a generated one such as "t1", so received() finds no waiter
// for the acknowledgement and drops it. An error answer is dropped the same way.
void JanusClient::trickle(std::uint64_t session, std::uint64_t handle, json::value candidate) {
    send({{"janus", "trickle"},
          {"session_id", session},
          {"handle_id", handle},
          {"candidate", std::move(candidate)},
          {"transaction", "trickle"}});
}

void JanusClient::destroySession(std::uint64_t session) {
    send({{"janus", "destroy"}, {"session_id", session}, {"transaction", "destroy"}});
}

boost::asio::awaitable<JanusReply> JanusClient::request(json::object message) {
    if (!open_) co_return std::unexpected(noAnswer(std::string("Janus is not connected.")));
    // Whoever made the request may let go of this client while it waits (Janus lost, a participant gone).
    const auto self = shared_from_this();
    // The counter only grows: "t1", "t2" and so on. A reply that arrives after its request timed
    // out therefore cannot be taken for the answer to a newer one.
    std::string transaction = "t" + std::to_string(nextTransaction_++);
    message["transaction"] = transaction;
    auto pending = std::make_shared<Pending>(strand_);
    // Registered before sending, so the reply finds its waiter however soon it comes.
    pending_.emplace(transaction, pending);
    send(std::move(message));
    // Two layers: the outer result is empty on a timeout, the inner one is the reply or failure
    // that set() stored.
    auto reply = co_await pending->wait(std::chrono::steady_clock::now() + timeout_);
    // received() and failAll() only set results and leave the entry in the map; it is removed
    // here, after a timeout as well.
    pending_.erase(transaction);
    if (!reply) co_return std::unexpected(noAnswer(std::string("Janus did not answer in time.")));
    co_return std::move(*reply);
}

void JanusClient::send(json::object message) {
    if (open_) transport_->send(json::serialize(message));
}

void JanusClient::received(json::object message) {
    const auto kind = textAt(message, "janus");
    const auto transaction = textAt(message, "transaction");
    // A message without a transaction is one Janus sent on its own, so it goes on towards the
    // listener.
    const auto pending = transaction.empty() ? pending_.end() : pending_.find(transaction);
    if (pending != pending_.end()) {
        // A plugin request that runs asynchronously is acknowledged first; its event follows.
        if (kind == "ack") return;
        if (auto failure = failureIn(message)) {
            pending->second->set(std::unexpected(std::move(*failure)));
        } else {
            pending->second->set(std::move(message));
        }
        return;
    }
    if (kind == "ack" || kind == "success" || kind == "error") return;  // what was sent without waiting
    if (onEvent_) onEvent_(message);
}

void JanusClient::failAll(const std::string& reason) {
    for (auto& [transaction, pending] : pending_) pending->set(std::unexpected(noAnswer(reason)));
}

}  // namespace parlune::service::media
