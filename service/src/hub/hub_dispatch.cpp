/*
 * Takes one record from a client, calls at most one hub method for it, and answers with the reply
 * to send and whether to close. dispatchRecord parses the record, dispatchMessage branches on the
 * message type, and an invocation is matched against kMethods, checked, then called. A refused or
 * failed call travels as an error text and ends up in a completion, so the connection stays open.
 * Closing is left to protocol violations and the client's own close message. No state is kept
 * between records.
 */
#include "hub/hub_dispatch.h"

#include <array>
#include <boost/json/string.hpp>
#include <type_traits>
#include <variant>

namespace parlune::service::hub {

namespace {

using OneArgumentMethod = MethodResult (HubMethods::*)(const CallerContext&, const std::string&);

// Each callable method takes at most one argument, and that argument is a string; a method of
// another shape needs more than a new row, because invoke checks and converts arguments on this
// assumption.
struct MethodEntry {
    std::string_view name;
    OneArgumentMethod call;  // null for Ping, the only method without an argument
};

// Keep the size equal to the number of rows. Too many rows fail to compile, but too few leave a
// trailing entry with an empty name and a null `call`, so an invocation with an empty target would
// match it and run ping.
constexpr std::array<MethodEntry, 9> kMethods{{
    {"Ping", nullptr},
    {"JoinServer", &HubMethods::joinServer},
    {"LeaveServer", &HubMethods::leaveServer},
    {"JoinChannel", &HubMethods::joinChannel},
    {"LeaveChannel", &HubMethods::leaveChannel},
    {"JoinConversation", &HubMethods::joinConversation},
    {"LeaveConversation", &HubMethods::leaveConversation},
    {"StartTyping", &HubMethods::startTyping},
    {"StartConversationTyping", &HubMethods::startConversationTyping},
}};

// The comparison is exact, case included, so "joinserver" finds nothing. The pointer refers into
// the static table and stays valid.
const MethodEntry* findMethod(std::string_view name) {
    for (const MethodEntry& entry : kMethods) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// The texts follow what SignalR servers send, so client logs read the same.
std::string failedToInvoke(std::string_view target, std::string_view reason) {
    return "Failed to invoke '" + std::string(target) + "' due to an error on the server. " +
           std::string(reason);
}

// The checks run from the target to the streams, the argument count and the argument type, so the
// client is told of the first mismatch and the method runs only when all of them pass.
MethodResult invoke(HubMethods& methods, const CallerContext& caller, const InvocationMessage& invocation) {
    const MethodEntry* method = findMethod(invocation.target);
    if (method == nullptr) {
        return std::unexpected(failedToInvoke(invocation.target, "HubException: Method does not exist."));
    }
    if (!invocation.streamIds.empty()) {
        return std::unexpected(failedToInvoke(
            invocation.target, "HubException: Client sent " + std::to_string(invocation.streamIds.size()) +
                                   " stream(s), Hub method expects 0."));
    }
    // JoinServer sent with two arguments is refused with "provides 2 argument(s) but target
    // expects 1"; Ping sent with one argument is refused as well.
    const std::size_t expected = method->call == nullptr ? 0 : 1;
    if (invocation.arguments.size() != expected) {
        return std::unexpected(failedToInvoke(
            invocation.target, "InvalidDataException: Invocation provides " +
                                   std::to_string(invocation.arguments.size()) +
                                   " argument(s) but target expects " + std::to_string(expected) + "."));
    }
    // This has to come before the code below: Ping has no argument for front() to return and no
    // member pointer to call through.
    if (method->call == nullptr) return methods.ping(caller);

    // Exactly one argument is present here, so front() is valid. Values are not converted: the
    // number 42 is refused, not turned into "42".
    const boost::json::string* id = invocation.arguments.front().if_string();
    if (id == nullptr) {
        return std::unexpected(
            failedToInvoke(invocation.target,
                           "InvalidDataException: Error binding arguments. Make sure that the "
                           "types of the provided values match the types of the hub method "
                           "being invoked."));
    }
    // The method's own error text is passed on to the caller, so implementations should return
    // only reasons a client may read.
    MethodResult result = (methods.*(method->call))(caller, std::string(id->subview()));
    if (!result) {
        return std::unexpected("An unexpected error occurred invoking '" + invocation.target +
                               "' on the server. HubException: " + result.error());
    }
    return result;
}

DispatchOutcome handleInvocation(HubMethods& methods, const CallerContext& caller,
                                 const InvocationMessage& invocation) {
    // The method runs before the id is looked at, so an invocation without an id still takes
    // effect.
    MethodResult result = invoke(methods, caller, invocation);
    // A caller that sent no id expects no answer, not even an error.
    if (!invocation.invocationId) return {};
    const std::string& id = *invocation.invocationId;
    if (!result) return {buildCompletionWithError(id, result.error()), false};
    if (result->is_null()) return {buildCompletion(id), false};
    return {buildCompletionWithResult(id, *result), false};
}

// None of the hub methods stream, so this always answers with an error and calls nothing; the
// lookup only decides which text the client gets.
DispatchOutcome handleStreamInvocation(const StreamInvocationMessage& invocation) {
    const std::string error = findMethod(invocation.target) == nullptr
                                  ? failedToInvoke(invocation.target, "HubException: Method does not exist.")
                                  : "The client attempted to invoke the non-streaming '" + invocation.target +
                                        "' method with a streaming invocation.";
    return {buildCompletionWithError(invocation.invocationId, error), false};
}

}  // namespace

std::string buildProtocolErrorClose(std::string_view detail) {
    return buildClose("Connection closed with an error. " + std::string(detail));
}

DispatchOutcome dispatchMessage(HubMethods& methods, const CallerContext& caller, const HubMessage& message) {
    // The last branch accepts whatever type is not named above it, so a new alternative in
    // HubMessage compiles without complaint and is ignored until it gets a branch here.
    return std::visit(
        [&](const auto& item) -> DispatchOutcome {
            using Message = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Message, InvocationMessage>) {
                return handleInvocation(methods, caller, item);
            } else if constexpr (std::is_same_v<Message, StreamInvocationMessage>) {
                return handleStreamInvocation(item);
            } else if constexpr (std::is_same_v<Message, StreamItemMessage>) {
                // No upload stream is ever accepted, so every stream item names an unknown stream.
                return {buildProtocolErrorClose("Received a stream item for unknown stream '" +
                                                item.invocationId + "'."),
                        true};
            } else if constexpr (std::is_same_v<Message, CompletionMessage>) {
                // The server never invokes a client method that expects an answer.
                return {buildProtocolErrorClose("Received a completion for unknown invocation '" +
                                                item.invocationId + "'."),
                        true};
            } else if constexpr (std::is_same_v<Message, CloseMessage>) {
                // The client is leaving by itself, so it is owed no reply, only the close.
                return {std::string(), true};
            } else {
                // Ping only refreshes the time-out; a cancel names nothing in progress since every method
                // completes before the next message is read; unknown types are ignored by protocol rule.
                return {};
            }
        },
        message);
}

DispatchOutcome dispatchRecord(HubMethods& methods, const CallerContext& caller, std::string_view record) {
    auto message = parseMessage(record);
    if (!message) return {buildProtocolErrorClose(message.error()), true};
    return dispatchMessage(methods, caller, *message);
}

}  // namespace parlune::service::hub
