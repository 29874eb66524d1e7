/*
 * Checks the text protocol in both directions. Incoming chunks are cut into records by the reader,
 * the first record is answered as a handshake, and later ones are parsed into a variant with one
 * type per message kind; the build functions produce outgoing records. The reader removes the
 * separator and the builders add it, so the parser works on bare records. Bad input is reported
 * through the returned values, which the tests inspect.
 */
#include "hub/protocol.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <variant>

namespace hub = parlune::service::hub;
namespace json = boost::json;

namespace {

// Ends the text with the separator that the reader splits on and the builders append.
std::string framed(std::string text) {
    text.push_back(hub::kRecordSeparator);
    return text;
}

TEST(HubRecordReader, SplitsJoinedRecordsAndKeepsThePartialTail) {
    hub::RecordReader reader;
    // Two complete records and the start of a third arrive in one chunk. The tail {"ty is kept,
    // the next chunk adds pe": and the last one adds 6} with the separator, which completes
    // {"type":6}.
    auto first = reader.feed(framed("{\"type\":6}") + framed("{\"type\":7}") + "{\"ty");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (std::vector<std::string>{"{\"type\":6}", "{\"type\":7}"}));
    EXPECT_TRUE(reader.hasPartialRecord());

    auto second = reader.feed("pe\":");
    ASSERT_TRUE(second.has_value());
    // A chunk without a separator is no error; it just yields no records yet.
    EXPECT_TRUE(second->empty());

    auto third = reader.feed(framed("6}"));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(*third, (std::vector<std::string>{"{\"type\":6}"}));
    EXPECT_FALSE(reader.hasPartialRecord());
}

TEST(HubRecordReader, RefusesARecordOverTheLimitEvenWhenItArrivesInPieces) {
    // With a limit of 8, the 5 characters kept from the first chunk and the 4 new ones make 9. The
    // refusal comes before any separator is seen, so a record that never ends cannot grow the
    // buffer without bound.
    hub::RecordReader reader(8);
    ASSERT_TRUE(reader.feed("12345").has_value());
    EXPECT_FALSE(reader.feed("6789").has_value());
    // Once failed it stays failed, so nothing after the oversized record is misread as a message.
    EXPECT_FALSE(reader.feed(framed("{}")).has_value());

    // A new reader is needed because the first one stays failed. The limit is inclusive and does
    // not count the separator: 8 characters plus the separator pass.
    hub::RecordReader exact(8);
    auto records = exact.feed(framed("12345678"));
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->size(), 1U);
}

TEST(HubHandshake, AcceptsJsonVersionOne) {
    auto answer = hub::answerHandshake(R"({"protocol":"json","version":1})");
    EXPECT_TRUE(answer.accepted);
    // Acceptance is an empty JSON object; a refusal differs by having an "error" member.
    EXPECT_EQ(answer.response, framed("{}"));
}

TEST(HubHandshake, RefusesOtherProtocolsVersionsAndMalformedRequests) {
    struct Case {
        std::string request;
        std::string error;
    };
    // A version of the wrong type is reported as a type error, not as an unsupported version, so
    // "1" and 2 give different texts. Broken JSON and valid JSON that is not an object are told
    // apart as well.
    const Case cases[] = {
        {R"({"protocol":"messagepack","version":1})", "Requested protocol 'messagepack' is not available."},
        {R"({"protocol":"json","version":2})",
         "The server does not support version 2 of the 'json' protocol."},
        {R"({"protocol":"json"})", "Handshake request is invalid. Missing required property 'version'."},
        {R"({"protocol":"json","version":"1"})",
         "Handshake request is invalid. Expected 'version' to be of type Integer."},
        {R"({"protocol":"json",)", "Handshake request is invalid. Message is not valid JSON."},
        {R"([1])", "Handshake request is invalid. Message is not a JSON object."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.request);
        auto answer = hub::answerHandshake(item.request);
        EXPECT_FALSE(answer.accepted);
        // Has to stop the test here, because back() on an empty string is undefined.
        ASSERT_FALSE(answer.response.empty());
        EXPECT_EQ(answer.response.back(), hub::kRecordSeparator);
        auto body = json::parse(answer.response.substr(0, answer.response.size() - 1));
        EXPECT_EQ(body.at("error").as_string(), item.error);
    }
}

TEST(HubMessageParse, InvocationWithAndWithoutId) {
    auto withId =
        hub::parseMessage(R"({"type":1,"invocationId":"7","target":"JoinServer","arguments":["s1"]})");
    ASSERT_TRUE(withId.has_value());
    // std::get throws if the variant holds another type, so it also checks the message kind. The
    // reference points into `withId`, which must stay alive while it is used.
    const auto& invocation = std::get<hub::InvocationMessage>(*withId);
    EXPECT_EQ(invocation.invocationId, "7");
    EXPECT_EQ(invocation.target, "JoinServer");
    EXPECT_EQ(invocation.arguments, json::array{"s1"});
    EXPECT_TRUE(invocation.streamIds.empty());

    // Headers and unknown members are ignored.
    auto withoutId = hub::parseMessage(
        R"({"type":1,"target":"Ping","arguments":[],"headers":{"a":"b"},"streamIds":["1"]})");
    ASSERT_TRUE(withoutId.has_value());
    const auto& nonBlocking = std::get<hub::InvocationMessage>(*withoutId);
    // A missing id is an empty optional, not an empty string. The dispatcher relies on this
    // difference to decide whether a completion is owed.
    EXPECT_FALSE(nonBlocking.invocationId.has_value());
    EXPECT_EQ(nonBlocking.streamIds, std::vector<std::string>{"1"});
}

TEST(HubMessageParse, OtherMessageTypes) {
    auto completion = hub::parseMessage(R"({"type":3,"invocationId":"1","result":{"a":1}})");
    ASSERT_TRUE(completion.has_value());
    const auto& done = std::get<hub::CompletionMessage>(*completion);
    EXPECT_EQ(done.invocationId, "1");
    // The null fallback makes a missing result fail the comparison instead of reading an empty
    // optional.
    EXPECT_EQ(done.result.value_or(json::value()), json::parse(R"({"a":1})"));
    EXPECT_FALSE(done.error.has_value());

    auto failed = hub::parseMessage(R"({"type":3,"invocationId":"2","error":"boom"})");
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(std::get<hub::CompletionMessage>(*failed).error, "boom");

    auto close = hub::parseMessage(R"({"type":7,"error":"bye","allowReconnect":true})");
    ASSERT_TRUE(close.has_value());
    // Both optional members are given here, with allowReconnect set to true, so a parser that
    // ignored it and kept false would fail.
    EXPECT_EQ(std::get<hub::CloseMessage>(*close).error, "bye");
    EXPECT_TRUE(std::get<hub::CloseMessage>(*close).allowReconnect);

    auto stream = hub::parseMessage(R"({"type":4,"invocationId":"3","target":"JoinServer","arguments":[]})");
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ(std::get<hub::StreamInvocationMessage>(*stream).invocationId, "3");

    EXPECT_TRUE(std::holds_alternative<hub::PingMessage>(*hub::parseMessage(R"({"type":6})")));
    EXPECT_TRUE(std::holds_alternative<hub::StreamItemMessage>(
        *hub::parseMessage(R"({"type":2,"invocationId":"4","item":1})")));
    EXPECT_TRUE(std::holds_alternative<hub::CancelInvocationMessage>(
        *hub::parseMessage(R"({"type":5,"invocationId":"4"})")));
    // An unlisted type number still parses and keeps its number, so the caller can choose to
    // ignore the message instead of treating it as malformed.
    auto ack = hub::parseMessage(R"({"type":8,"sequenceId":3})");
    ASSERT_TRUE(ack.has_value());
    EXPECT_EQ(std::get<hub::UnknownMessage>(*ack).type, 8);
}

TEST(HubMessageParse, RejectsMalformedMessages) {
    // Apart from the first three, each record is a JSON object with one thing wrong, so a failure
    // points at one rule. The cases without a note are a numeric invocationId, a numeric stream
    // id, a completion with both result and error, and a text where allowReconnect needs a
    // boolean.
    const char* cases[] = {
        "",
        "not json",
        R"("text")",
        R"({"target":"Ping","arguments":[]})",             // no type
        R"({"type":"1","target":"Ping","arguments":[]})",  // type not a number
        R"({"type":1.5,"target":"Ping","arguments":[]})",  // type not an integer
        R"({"type":1,"arguments":[]})",                    // no target
        R"({"type":1,"target":"","arguments":[]})",        // empty target
        R"({"type":1,"target":"Ping"})",                   // no arguments
        R"({"type":1,"target":"Ping","arguments":{}})",    // arguments not an array
        R"({"type":1,"invocationId":5,"target":"Ping","arguments":[]})",
        R"({"type":1,"target":"Ping","arguments":[],"streamIds":[1]})",
        R"({"type":3})",  // completion without id
        R"({"type":3,"invocationId":"1","result":1,"error":"x"})",
        R"({"type":4,"target":"Ping","arguments":[]})",  // stream invocation without id
        R"({"type":7,"allowReconnect":"yes"})",
    };
    for (const char* record : cases) {
        SCOPED_TRACE(record);
        auto parsed = hub::parseMessage(record);
        // Reading error() is only allowed when there is no value, so the test must stop here if a
        // record was accepted.
        ASSERT_FALSE(parsed.has_value());
        EXPECT_FALSE(parsed.error().empty());
    }
}

// Compares whole texts, so member order and the absence of spaces are part of what is checked.
TEST(HubMessageBuild, ExactTexts) {
    EXPECT_EQ(hub::buildInvocation("NewMessage", json::array{json::parse(R"({"id":"m1","content":"hi"})")}),
              framed(R"({"type":1,"target":"NewMessage","arguments":[{"id":"m1","content":"hi"}]})"));
    EXPECT_EQ(hub::buildCompletion("4"), framed(R"({"type":3,"invocationId":"4"})"));
    EXPECT_EQ(hub::buildCompletionWithResult("4", "pong"),
              framed(R"({"type":3,"invocationId":"4","result":"pong"})"));
    // Quotes in the error must be escaped, or they would end the JSON string early.
    EXPECT_EQ(hub::buildCompletionWithError("4", "say \"no\""),
              framed(R"({"type":3,"invocationId":"4","error":"say \"no\""})"));
    EXPECT_EQ(hub::buildPing(), framed(R"({"type":6})"));
    // Members without a value are left out: no "error" when none is given, and no "allowReconnect"
    // unless it is requested.
    EXPECT_EQ(hub::buildClose(), framed(R"({"type":7})"));
    EXPECT_EQ(hub::buildClose("gone"), framed(R"({"type":7,"error":"gone"})"));
    EXPECT_EQ(hub::buildClose("restart", true),
              framed(R"({"type":7,"error":"restart","allowReconnect":true})"));
}

TEST(HubMessageBuild, BuiltMessagesParseBack) {
    const std::string text = hub::buildInvocation("TypingStarted", json::array{"c1", 3});
    // The parser takes the record without its separator, so the last character is cut off. The
    // view does not copy, which is why `text` is a named variable that outlives it.
    auto parsed = hub::parseMessage(std::string_view(text).substr(0, text.size() - 1));
    ASSERT_TRUE(parsed.has_value());
    const auto& invocation = std::get<hub::InvocationMessage>(*parsed);
    EXPECT_EQ(invocation.target, "TypingStarted");
    // Arguments of different types must come back with their values and order unchanged.
    EXPECT_EQ(invocation.arguments, (json::array{"c1", 3}));
}

}  // namespace
