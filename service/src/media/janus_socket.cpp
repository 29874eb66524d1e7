/*
 * Carries Janus's JSON messages over a WebSocket on a Unix socket. openJanusSocket() connects and
 * shakes hands, start() spawns the loop that passes parsed objects to the listener, and send()
 * queues text that writeNext() writes one message at a time. Transport, read loop and pending
 * writes share one Connection, which ended() shuts down. Nothing here locks, so all calls belong
 * on the strand the socket was opened with.
 */
#include "media/janus_socket.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/parse.hpp>
#include <deque>
#include <utility>

namespace parlune::service::media {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using asio::as_tuple;
using asio::use_awaitable;

namespace {

using Socket = asio::local::stream_protocol::socket;
using Stream = websocket::stream<Socket>;

// Janus's SDPs and room lists are the largest messages; this leaves ample room.
constexpr std::size_t kMaxJanusMessageBytes = std::size_t{4} << 20U;

// Shared by the transport and its read loop, which may outlive it by one completion.
struct Connection {
    explicit Connection(Stream s) : stream(std::move(s)) {}
    Stream stream;
    JanusTransport::Listener listener;
    // The front is the message being written. It stays until the write completes, as async_write
    // only refers to its bytes; a deque's push_back leaves existing elements where they are.
    std::deque<std::string> outgoing;
    // True while a write is in flight; the stream allows only one at a time.
    bool writing = false;
    bool closed = false;
};

// A failed read, a failed write and close() can all lead here, and only the first gets past the
// flag. Closing the socket makes outstanding operations complete with an error, which ends the
// read loop. The callback is moved out before the listener is cleared, and runs last because it
// may destroy the transport and so come back here.
void ended(const std::shared_ptr<Connection>& connection) {
    if (std::exchange(connection->closed, true)) return;
    beast::error_code ignored;
    beast::get_lowest_layer(connection->stream).close(ignored);
    auto closed = std::move(connection->listener.closed);
    connection->listener = {};
    if (closed) closed();
}

asio::awaitable<void> readLoop(std::shared_ptr<Connection> connection) {
    beast::flat_buffer buffer;
    while (!connection->closed) {
        // Completes once per whole message, however many frames it came in.
        auto [error, bytes] = co_await connection->stream.async_read(buffer, as_tuple(use_awaitable));
        if (error) break;
        boost::system::error_code parseError;
        auto parsed = boost::json::parse(beast::buffers_to_string(buffer.data()), parseError);
        // Emptied before the check, because the next read appends: a rejected message would
        // otherwise become the start of the following one.
        buffer.consume(buffer.size());
        if (parseError || !parsed.is_object()) continue;  // not a Janus message; nothing answers it
        if (connection->listener.message) connection->listener.message(std::move(parsed.as_object()));
    }
    ended(connection);
}

void writeNext(const std::shared_ptr<Connection>& connection) {
    if (connection->closed || connection->outgoing.empty()) {
        // Cleared so that the next send() starts the chain again.
        connection->writing = false;
        return;
    }
    connection->writing = true;
    connection->stream.text(true);
    connection->stream.async_write(asio::buffer(connection->outgoing.front()),
                                   [connection](beast::error_code error, std::size_t) {
                                       // The writing flag and the queue stay as they are; send()
                                       // already refuses everything once the connection is closed.
                                       if (error) {
                                           ended(connection);
                                           return;
                                       }
                                       connection->outgoing.pop_front();
                                       writeNext(connection);
                                   });
}

class JanusSocket final : public JanusTransport {
  public:
    JanusSocket(MediaStrand strand, Stream stream)
        : strand_(std::move(strand)), connection_(std::make_shared<Connection>(std::move(stream))) {}
    ~JanusSocket() override { close(); }

    void start(Listener listener) override {
        // The listener is in place before the loop starts, so the first message has somewhere to
        // go. The loop holds its own reference to the connection, not to this object.
        connection_->listener = std::move(listener);
        asio::co_spawn(strand_, readLoop(connection_), asio::detached);
    }

    void send(std::string text) override {
        if (connection_->closed) return;
        connection_->outgoing.push_back(std::move(text));
        // With a write in flight the text just waits its turn: that write's completion takes it
        // up.
        if (!connection_->writing) writeNext(connection_);
    }

    void close() override {
        // Closing on purpose is no loss to report.
        connection_->listener = {};
        ended(connection_);
    }

  private:
    MediaStrand strand_;
    std::shared_ptr<Connection> connection_;
};

}  // namespace

asio::awaitable<std::expected<std::unique_ptr<JanusTransport>, std::string>> openJanusSocket(
    MediaStrand strand, std::filesystem::path socketPath) {
    Stream stream{Socket(strand)};
    auto [connectError] = co_await beast::get_lowest_layer(stream).async_connect(
        asio::local::stream_protocol::endpoint(socketPath.string()), as_tuple(use_awaitable));
    // While Janus is starting a refused connection is ordinary, so it is returned as a value and
    // JanusProcess::launch() tries again.
    if (connectError) co_return std::unexpected(connectError.message());
    // The limit is 4 MiB; a larger message fails the read and so ends the connection.
    stream.read_message_max(kMaxJanusMessageBytes);
    // Janus's WebSocket transport expects this subprotocol, and the decorator has to be set before
    // the handshake that sends it.
    stream.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
        request.set(beast::http::field::sec_websocket_protocol, "janus-protocol");
    }));
    // "localhost" only fills the Host header; the connection is already made and no name is looked
    // up.
    auto [handshakeError] = co_await stream.async_handshake("localhost", "/", as_tuple(use_awaitable));
    if (handshakeError) co_return std::unexpected(handshakeError.message());
    co_return std::make_unique<JanusSocket>(strand, std::move(stream));
}

}  // namespace parlune::service::media
