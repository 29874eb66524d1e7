#pragma once

// The SignalR JSON hub protocol: record framing, the handshake and the hub messages.

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace parlune::service::hub {

// Every record, the handshake included, ends with this byte.
inline constexpr char kRecordSeparator = '\x1e';

// Largest record a client may send; larger ones are a protocol error, so a peer cannot make us buffer
// without bound.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{32} * 1024;

inline constexpr std::string_view kProtocolName = "json";
inline constexpr int kProtocolVersion = 1;

// Splits the bytes of incoming frames into complete records. A frame may hold several records or end in
// the middle of one; the unfinished tail waits for the next frame.
class RecordReader {
  public:
    explicit RecordReader(std::size_t maxRecordBytes = kMaxRecordBytes) : maxRecordBytes_(maxRecordBytes) {}

    // Returns the records completed by `data`, without their separators. Fails once a record grows past
    // the limit; the reader is then unusable and the connection should be closed.
    std::expected<std::vector<std::string>, std::string> feed(std::string_view data);

    [[nodiscard]] bool hasPartialRecord() const { return !pending_.empty(); }

  private:
    std::size_t maxRecordBytes_;
    std::string pending_;
    bool failed_ = false;
};

// --- Handshake ---

struct HandshakeRequest {
    std::string protocol;
    std::int64_t version = 0;
};

std::expected<HandshakeRequest, std::string> parseHandshakeRequest(std::string_view record);

struct HandshakeAnswer {
    bool accepted = false;
    std::string response;  // framed, ready to send
};

// Decides the handshake of a new connection: `{}` when the client asks for JSON version 1, otherwise an
// error response after which the connection is closed.
HandshakeAnswer answerHandshake(std::string_view record);

// --- Hub messages ---

enum class MessageType : std::int64_t {
    Invocation = 1,
    StreamItem = 2,
    Completion = 3,
    StreamInvocation = 4,
    CancelInvocation = 5,
    Ping = 6,
    Close = 7,
};

struct InvocationMessage {
    std::optional<std::string> invocationId;  // none: the caller expects no completion
    std::string target;
    boost::json::array arguments;
    std::vector<std::string> streamIds;
};

struct StreamItemMessage {
    std::string invocationId;
};

struct CompletionMessage {
    std::string invocationId;
    std::optional<boost::json::value> result;
    std::optional<std::string> error;
};

struct StreamInvocationMessage {
    std::string invocationId;
    std::string target;
};

struct CancelInvocationMessage {
    std::string invocationId;
};

struct PingMessage {};

struct CloseMessage {
    std::optional<std::string> error;
    bool allowReconnect = false;
};

// A message type this server does not know (for example the acknowledgements of stateful reconnect,
// which is never offered); the protocol asks receivers to ignore these.
struct UnknownMessage {
    std::int64_t type = 0;
};

using HubMessage =
    std::variant<InvocationMessage, StreamItemMessage, CompletionMessage, StreamInvocationMessage,
                 CancelInvocationMessage, PingMessage, CloseMessage, UnknownMessage>;

// Parses one record (without its separator). The error text describes what is wrong with it.
std::expected<HubMessage, std::string> parseMessage(std::string_view record);

// --- Building server messages (each framed, ready to send) ---

std::string buildInvocation(std::string_view target, const boost::json::array& arguments);
std::string buildCompletion(std::string_view invocationId);
std::string buildCompletionWithResult(std::string_view invocationId, const boost::json::value& result);
std::string buildCompletionWithError(std::string_view invocationId, std::string_view error);
std::string buildPing();
std::string buildClose(std::optional<std::string_view> error = std::nullopt, bool allowReconnect = false);

}  // namespace parlune::service::hub
