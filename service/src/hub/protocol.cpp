/*
 * Translates between the bytes of a connection and typed hub messages. RecordReader::feed cuts
 * incoming data into records; the first record of a connection belongs to answerHandshake and the
 * later ones to parseMessage, which picks a parser by the numeric type. The build functions go the
 * other way and end in frame(), which adds the separator. Malformed input is reported through
 * std::expected with a readable text, which the parsers pass up unchanged. Only RecordReader keeps
 * state between calls, so each connection needs its own.
 */
#include "hub/protocol.h"

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <boost/system/error_code.hpp>
#include <utility>

namespace parlune::service::hub {

namespace json = boost::json;

namespace {

// JSON serialising escapes control characters inside strings, so the separator byte can appear
// only at the end of the text.
std::string frame(const json::object& message) {
    std::string text = json::serialize(message);
    text.push_back(kRecordSeparator);
    return text;
}

// The error code overload reports bad syntax without throwing. Text left over after the first JSON
// value also counts as bad syntax, so a record holds exactly one object.
std::expected<json::object, std::string> parseObject(std::string_view record) {
    boost::system::error_code ec;
    json::value value = json::parse(record, ec);
    if (ec) return std::unexpected(std::string("Message is not valid JSON."));
    json::object* object = value.if_object();
    if (object == nullptr) return std::unexpected(std::string("Message is not a JSON object."));
    // The object lives inside the local value, so it is moved out rather than copied.
    return std::move(*object);
}

std::string missing(std::string_view key) {
    return "Missing required property '" + std::string(key) + "'.";
}

std::string wrongType(std::string_view key, std::string_view expected) {
    return "Expected '" + std::string(key) + "' to be of type " + std::string(expected) + ".";
}

// Absent is fine; present must be a string.
std::expected<std::optional<std::string>, std::string> optionalString(const json::object& object,
                                                                      std::string_view key) {
    // There are three outcomes: an empty optional when the key is absent, the text when it is a
    // string, and an error otherwise. A JSON null is present but not a string, so it is an error.
    const json::value* value = object.if_contains(key);
    if (value == nullptr) return std::optional<std::string>();
    const json::string* text = value->if_string();
    if (text == nullptr) return std::unexpected(wrongType(key, "String"));
    return std::optional<std::string>(std::string(text->subview()));
}

// Builds on optionalString and turns its "absent" outcome into an error. An empty string passes,
// so a caller that needs text has to check for it, as parseInvocation does for the target.
std::expected<std::string, std::string> requiredString(const json::object& object, std::string_view key) {
    auto text = optionalString(object, key);
    if (!text) return std::unexpected(text.error());
    std::optional<std::string>& present = *text;
    if (!present) return std::unexpected(missing(key));
    return std::move(*present);
}

// The first problem found ends the parse, in the order id, target, arguments, stream ids. A
// missing id is valid and leaves message.invocationId empty.
std::expected<InvocationMessage, std::string> parseInvocation(const json::object& object) {
    InvocationMessage message;
    auto invocationId = optionalString(object, "invocationId");
    if (!invocationId) return std::unexpected(invocationId.error());
    message.invocationId = std::move(*invocationId);

    auto target = requiredString(object, "target");
    if (!target) return std::unexpected(target.error());
    if (target->empty()) return std::unexpected(std::string("Property 'target' must not be empty."));
    message.target = std::move(*target);

    const json::value* arguments = object.if_contains("arguments");
    // A call without parameters must still send an empty array; leaving the property out is an
    // error.
    if (arguments == nullptr) return std::unexpected(missing("arguments"));
    const json::array* argumentArray = arguments->if_array();
    if (argumentArray == nullptr) return std::unexpected(wrongType("arguments", "Array"));
    message.arguments = *argumentArray;

    if (const json::value* streamIds = object.if_contains("streamIds")) {
        const json::array* ids = streamIds->if_array();
        if (ids == nullptr) return std::unexpected(wrongType("streamIds", "Array"));
        for (const json::value& id : *ids) {
            const json::string* text = id.if_string();
            // One element that is not a string rejects the whole message, not just that element.
            if (text == nullptr) return std::unexpected(wrongType("streamIds", "Array of String"));
            message.streamIds.emplace_back(text->subview());
        }
    }
    return message;
}

// A completion may carry a result, an error or neither, but not both.
std::expected<CompletionMessage, std::string> parseCompletion(const json::object& object) {
    CompletionMessage message;
    auto invocationId = requiredString(object, "invocationId");
    if (!invocationId) return std::unexpected(invocationId.error());
    message.invocationId = std::move(*invocationId);

    auto error = optionalString(object, "error");
    if (!error) return std::unexpected(error.error());
    message.error = std::move(*error);
    // The test is for presence, not value: "result": null is stored as a null result, which
    // differs from no result, and it still conflicts with an error.
    if (const json::value* result = object.if_contains("result")) {
        if (message.error) {
            return std::unexpected(
                std::string("The 'error' and 'result' properties are mutually exclusive."));
        }
        message.result = *result;
    }
    return message;
}

std::expected<CloseMessage, std::string> parseClose(const json::object& object) {
    CloseMessage message;
    auto error = optionalString(object, "error");
    if (!error) return std::unexpected(error.error());
    message.error = std::move(*error);
    // When the flag is absent, the default of false from CloseMessage stands.
    if (const json::value* allowReconnect = object.if_contains("allowReconnect")) {
        const bool* flag = allowReconnect->if_bool();
        if (flag == nullptr) return std::unexpected(wrongType("allowReconnect", "Boolean"));
        message.allowReconnect = *flag;
    }
    return message;
}

// An expected of one message type does not match the return type of parseMessage, so the value is
// wrapped in the variant here and an error text is moved across.
template <typename Message>
std::expected<HubMessage, std::string> widen(std::expected<Message, std::string> parsed) {
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    return HubMessage(std::move(*parsed));
}

}  // namespace

// Bytes gather in pending_ until a separator completes them. With S as the separator, feeding
// "abScd" returns "ab" and keeps "cd"; feeding "eS" next returns "cde". Two separators in a row
// produce an empty record.
std::expected<std::vector<std::string>, std::string> RecordReader::feed(std::string_view data) {
    if (failed_) return std::unexpected(std::string("The connection already sent an oversized message."));
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find(kRecordSeparator, start);
        const std::string_view piece =
            data.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Checked before appending, so pending_ never grows past the limit. The separator is not
        // counted, and a record of exactly maxRecordBytes_ passes. On failure, records already
        // completed in this same call are dropped with the rest, and every later call fails at the
        // top.
        if (pending_.size() + piece.size() > maxRecordBytes_) {
            failed_ = true;
            pending_.clear();
            return std::unexpected("Message exceeds the limit of " + std::to_string(maxRecordBytes_) +
                                   " bytes.");
        }
        pending_.append(piece);
        if (end == std::string_view::npos) break;
        // The exchange hands the record over and leaves pending_ empty for the next one.
        records.push_back(std::exchange(pending_, std::string()));
        start = end + 1;
    }
    return records;
}

std::expected<HandshakeRequest, std::string> parseHandshakeRequest(std::string_view record) {
    auto object = parseObject(record);
    if (!object) return std::unexpected(object.error());
    HandshakeRequest request;
    auto protocol = requiredString(*object, "protocol");
    if (!protocol) return std::unexpected(protocol.error());
    request.protocol = std::move(*protocol);
    const json::value* version = object->if_contains("version");
    if (version == nullptr) return std::unexpected(missing("version"));
    // Only a number parsed as a signed 64-bit integer is accepted, so 1.0 and "1" are both
    // reported as the wrong type.
    const std::int64_t* number = version->if_int64();
    if (number == nullptr) return std::unexpected(wrongType("version", "Integer"));
    request.version = *number;
    return request;
}

// Checks run from general to specific: a readable request, then the protocol name, then its
// version. Each refusal carries its own text, and the caller must look at the accepted flag, since
// both outcomes return a frame to send.
HandshakeAnswer answerHandshake(std::string_view record) {
    auto reject = [](std::string_view error) {
        json::object response;
        response["error"] = error;
        return HandshakeAnswer{false, frame(response)};
    };
    auto request = parseHandshakeRequest(record);
    if (!request) return reject("Handshake request is invalid. " + request.error());
    if (request->protocol != kProtocolName) {
        return reject("Requested protocol '" + request->protocol + "' is not available.");
    }
    if (request->version != kProtocolVersion) {
        return reject("The server does not support version " + std::to_string(request->version) +
                      " of the '" + request->protocol + "' protocol.");
    }
    // An empty object without an error property is how the client learns that it was accepted.
    return HandshakeAnswer{true, frame(json::object())};
}

std::expected<HubMessage, std::string> parseMessage(std::string_view record) {
    auto object = parseObject(record);
    if (!object) return std::unexpected(object.error());
    const json::value* typeValue = object->if_contains("type");
    if (typeValue == nullptr) return std::unexpected(missing("type"));
    const std::int64_t* type = typeValue->if_int64();
    if (type == nullptr) return std::unexpected(wrongType("type", "Integer"));

    // The enum has a fixed 64-bit underlying type, so casting any received number is well defined.
    // Values without a case leave the switch and reach the return below it.
    switch (static_cast<MessageType>(*type)) {
        case MessageType::Invocation:
            return widen(parseInvocation(*object));
        // Only the id is kept; the item itself is not read.
        case MessageType::StreamItem: {
            auto invocationId = requiredString(*object, "invocationId");
            if (!invocationId) return std::unexpected(invocationId.error());
            return StreamItemMessage{std::move(*invocationId)};
        }
        case MessageType::Completion:
            return widen(parseCompletion(*object));
        // Unlike a plain invocation, the id is mandatory here. Arguments are neither checked nor
        // kept.
        case MessageType::StreamInvocation: {
            auto invocationId = requiredString(*object, "invocationId");
            if (!invocationId) return std::unexpected(invocationId.error());
            auto target = requiredString(*object, "target");
            if (!target) return std::unexpected(target.error());
            return StreamInvocationMessage{std::move(*invocationId), std::move(*target)};
        }
        case MessageType::CancelInvocation: {
            auto invocationId = requiredString(*object, "invocationId");
            if (!invocationId) return std::unexpected(invocationId.error());
            return CancelInvocationMessage{std::move(*invocationId)};
        }
        case MessageType::Ping:
            return PingMessage{};
        case MessageType::Close:
            return widen(parseClose(*object));
    }
    // An unknown type is a successful parse, not an error: type 8 yields UnknownMessage{8}, which
    // the caller can skip.
    return UnknownMessage{*type};
}

// No invocationId is written, which tells the client that no completion is expected.
std::string buildInvocation(std::string_view target, const json::array& arguments) {
    json::object message;
    message["type"] = static_cast<std::int64_t>(MessageType::Invocation);
    message["target"] = target;
    message["arguments"] = arguments;
    return frame(message);
}

// Writes neither result nor error, which reports success without a value.
std::string buildCompletion(std::string_view invocationId) {
    json::object message;
    message["type"] = static_cast<std::int64_t>(MessageType::Completion);
    message["invocationId"] = invocationId;
    return frame(message);
}

// A null result is still written as a property, so it stays distinct from the plain completion
// above.
std::string buildCompletionWithResult(std::string_view invocationId, const json::value& result) {
    json::object message;
    message["type"] = static_cast<std::int64_t>(MessageType::Completion);
    message["invocationId"] = invocationId;
    message["result"] = result;
    return frame(message);
}

std::string buildCompletionWithError(std::string_view invocationId, std::string_view error) {
    json::object message;
    message["type"] = static_cast<std::int64_t>(MessageType::Completion);
    message["invocationId"] = invocationId;
    message["error"] = error;
    return frame(message);
}

std::string buildPing() {
    json::object message;
    message["type"] = static_cast<std::int64_t>(MessageType::Ping);
    return frame(message);
}

std::string buildClose(std::optional<std::string_view> error, bool allowReconnect) {
    json::object message;
    message["type"] = static_cast<std::int64_t>(MessageType::Close);
    // Only a missing optional leaves the property out; an empty text is still written.
    if (error) message["error"] = *error;
    // Clients treat a missing flag as false, so it is only written when set.
    if (allowReconnect) message["allowReconnect"] = true;
    return frame(message);
}

}  // namespace parlune::service::hub
