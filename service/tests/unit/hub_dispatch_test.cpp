/*
 * Feeds single JSON records to hub::dispatchRecord and checks what comes of them: the reply text,
 * the closeConnection flag and the calls that reach the hub methods. The fixture owns a recording
 * HubMethods and a fixed caller, and hands both to the dispatcher with each record. Records go in
 * without the trailing separator but replies come back with it, so expected texts are framed and a
 * reply loses its last character before it is parsed. The list of recorded calls tells a refusal
 * made before the method from a failure inside it.
 */
#include "hub/hub_dispatch.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <vector>

namespace hub = parlune::service::hub;
namespace json = boost::json;

namespace {

// Records every call as "Method(arg)" and fails joins of the server "secret".
class RecordingMethods : public hub::HubMethods {
  public:
    // Ping takes no argument, so it is recorded with an empty one, as "Ping()@u1".
    hub::MethodResult ping(const hub::CallerContext& caller) override {
        record("Ping", caller, "");
        return json::value(nullptr);
    }
    // The call is recorded before the outcome is chosen, so a refused join still shows up in
    // `calls`. The unexpected string is the bare reason; the dispatcher is expected to put its own
    // wording and "HubException: " in front of it.
    hub::MethodResult joinServer(const hub::CallerContext& caller, const std::string& id) override {
        record("JoinServer", caller, id);
        if (id == "secret") return std::unexpected(std::string("Not a member of this server."));
        return json::value(nullptr);
    }
    hub::MethodResult leaveServer(const hub::CallerContext& caller, const std::string& id) override {
        return record("LeaveServer", caller, id);
    }
    hub::MethodResult joinChannel(const hub::CallerContext& caller, const std::string& id) override {
        // One method answers a value, to show results travel back.
        record("JoinChannel", caller, id);
        // A null result leaves "result" out of the completion, so a value other than null is
        // needed to see that results are passed on.
        return json::value("joined");
    }
    hub::MethodResult leaveChannel(const hub::CallerContext& caller, const std::string& id) override {
        return record("LeaveChannel", caller, id);
    }
    hub::MethodResult joinConversation(const hub::CallerContext& caller, const std::string& id) override {
        return record("JoinConversation", caller, id);
    }
    hub::MethodResult leaveConversation(const hub::CallerContext& caller, const std::string& id) override {
        return record("LeaveConversation", caller, id);
    }
    hub::MethodResult startTyping(const hub::CallerContext& caller, const std::string& id) override {
        return record("StartTyping", caller, id);
    }
    hub::MethodResult startConversationTyping(const hub::CallerContext& caller,
                                              const std::string& id) override {
        return record("StartConversationTyping", caller, id);
    }

    // Holds the calls in the order they arrived. GoogleTest builds a new fixture for each test, so
    // the list starts empty every time.
    std::vector<std::string> calls;

  private:
    // Returns the null success value so that methods with nothing special to answer can record and
    // return in one statement.
    hub::MethodResult record(const std::string& name, const hub::CallerContext& caller,
                             const std::string& arg) {
        // The user id is part of the entry, so comparing entries also checks that the caller
        // context got through: LeaveServer with "x1" from u1 gives "LeaveServer(x1)@u1".
        calls.push_back(name + "(" + arg + ")@" + caller.userId);
        return json::value(nullptr);
    }
};

// Takes the text by value because it appends to it, which also lets raw literals be passed
// directly.
std::string framed(std::string text) {
    text.push_back(hub::kRecordSeparator);
    return text;
}

// Keeps the recorder and the caller alive across several run() calls, so a test can send many
// records and look at the collected calls once at the end.
class HubDispatch : public ::testing::Test {
  protected:
    hub::DispatchOutcome run(const std::string& record) {
        return hub::dispatchRecord(methods, caller, record);
    }

    // The error text of the single completion in `outcome`.
    static std::string completionError(const hub::DispatchOutcome& outcome) {
        // The reply must hold exactly one record. The last character is the separator, which
        // json::parse would reject as extra text, and a second record would make it throw for the
        // same reason. An empty reply also ends in an exception, as does a completion without
        // "error".
        auto body = json::parse(outcome.reply.substr(0, outcome.reply.size() - 1));
        return std::string(body.at("error").as_string());
    }

    RecordingMethods methods;
    // The second value is the userId, which is why recorded calls end in "@u1".
    hub::CallerContext caller{"conn-1", "u1"};
};

// Sends the same argument to each method in a known order, so the one comparison at the end
// catches a name routed to the wrong method, a lost call and a call made twice.
TEST_F(HubDispatch, EveryMethodIsReachedByItsName) {
    const std::vector<std::string> names = {
        "JoinServer",       "LeaveServer",       "JoinChannel", "LeaveChannel",
        "JoinConversation", "LeaveConversation", "StartTyping", "StartConversationTyping"};
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        // There is no invocationId, so the reply must stay empty even for JoinChannel, which
        // returns a value.
        auto outcome = run(R"({"type":1,"target":")" + name + R"(","arguments":["x1"]})");
        EXPECT_TRUE(outcome.reply.empty()) << name;
        EXPECT_FALSE(outcome.closeConnection);
        expected.push_back(name + "(x1)@u1");
    }
    // Ping stays out of the loop because it accepts no arguments; with ["x1"] it would be refused
    // before the call.
    run(R"({"type":1,"target":"Ping","arguments":[]})");
    expected.emplace_back("Ping()@u1");
    EXPECT_EQ(methods.calls, expected);
}

// Covers the three forms of a completion: no result for null, a result for a value, and an error
// when the method itself fails.
TEST_F(HubDispatch, InvocationWithIdIsCompleted) {
    EXPECT_EQ(run(R"({"type":1,"invocationId":"1","target":"Ping","arguments":[]})").reply,
              framed(R"({"type":3,"invocationId":"1"})"));
    EXPECT_EQ(run(R"({"type":1,"invocationId":"2","target":"JoinChannel","arguments":["c"]})").reply,
              framed(R"({"type":3,"invocationId":"2","result":"joined"})"));
    // A failure inside the method reads "An unexpected error occurred invoking", while a call that
    // never reached its method reads "Failed to invoke".
    EXPECT_EQ(
        completionError(run(R"({"type":1,"invocationId":"3","target":"JoinServer","arguments":["secret"]})")),
        "An unexpected error occurred invoking 'JoinServer' on the server. HubException: Not a member of "
        "this server.");
}

TEST_F(HubDispatch, BindingErrorsAnswerWithoutCallingTheMethod) {
    struct Case {
        std::string record;
        std::string error;
    };
    // Shared by the cases whose argument count is right but whose value is not a string: the
    // number 42 and null.
    const std::string binding =
        "InvalidDataException: Error binding arguments. Make sure that the types of the provided values "
        "match the "
        "types of the hub method being invoked.";
    // Each record carries id "9", so a completion is due. Method names are case-sensitive, which
    // is why "joinserver" does not exist. The argument count must match exactly, so both too few
    // and too many are refused. The last case has a valid argument list, which leaves the stream
    // id as the only reason to refuse it.
    const Case cases[] = {
        {R"({"type":1,"invocationId":"9","target":"SendMessage","arguments":[]})",
         "Failed to invoke 'SendMessage' due to an error on the server. HubException: Method does not "
         "exist."},
        {R"({"type":1,"invocationId":"9","target":"joinserver","arguments":["s"]})",
         "Failed to invoke 'joinserver' due to an error on the server. HubException: Method does not exist."},
        {R"({"type":1,"invocationId":"9","target":"JoinServer","arguments":[]})",
         "Failed to invoke 'JoinServer' due to an error on the server. InvalidDataException: Invocation "
         "provides 0 "
         "argument(s) but target expects 1."},
        {R"({"type":1,"invocationId":"9","target":"Ping","arguments":["x"]})",
         "Failed to invoke 'Ping' due to an error on the server. InvalidDataException: Invocation provides 1 "
         "argument(s) but target expects 0."},
        {R"({"type":1,"invocationId":"9","target":"JoinChannel","arguments":["a","b"]})",
         "Failed to invoke 'JoinChannel' due to an error on the server. InvalidDataException: Invocation "
         "provides 2 "
         "argument(s) but target expects 1."},
        {R"({"type":1,"invocationId":"9","target":"StartTyping","arguments":[42]})",
         "Failed to invoke 'StartTyping' due to an error on the server. " + binding},
        {R"({"type":1,"invocationId":"9","target":"JoinServer","arguments":[null]})",
         "Failed to invoke 'JoinServer' due to an error on the server. " + binding},
        {R"({"type":1,"invocationId":"9","target":"JoinServer","arguments":["s"],"streamIds":["1"]})",
         "Failed to invoke 'JoinServer' due to an error on the server. HubException: Client sent 1 "
         "stream(s), Hub "
         "method expects 0."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.record);
        auto outcome = run(item.record);
        EXPECT_FALSE(outcome.closeConnection);
        EXPECT_EQ(completionError(outcome), item.error);
        EXPECT_EQ(json::parse(outcome.reply.substr(0, outcome.reply.size() - 1)).at("invocationId"), "9");
    }
    // The recorder gathers calls over the whole loop, so this one check covers every case in the
    // table.
    EXPECT_TRUE(methods.calls.empty());
}

// The records fail at three different stages: finding the method, binding the argument and running
// the method. Without an id there is no invocation to complete, so the failure stays silent and
// the connection stays open.
TEST_F(HubDispatch, NoCompletionWithoutIdEvenOnFailure) {
    for (const char* record : {R"({"type":1,"target":"Nope","arguments":[]})",
                               R"({"type":1,"target":"JoinServer","arguments":[1]})",
                               R"({"type":1,"target":"JoinServer","arguments":["secret"]})"}) {
        SCOPED_TRACE(record);
        auto outcome = run(record);
        EXPECT_TRUE(outcome.reply.empty());
        EXPECT_FALSE(outcome.closeConnection);
    }
}

// A stream invocation of a known method gets its own refusal, while an unknown target gets the
// same text as an ordinary invocation. Both are answered as completions, unlike the stray stream
// items and completions further down, which end the connection.
TEST_F(HubDispatch, StreamingIsRefused) {
    EXPECT_EQ(
        completionError(run(R"({"type":4,"invocationId":"5","target":"JoinServer","arguments":["s"]})")),
        "The client attempted to invoke the non-streaming 'JoinServer' method with a streaming invocation.");
    EXPECT_EQ(completionError(run(R"({"type":4,"invocationId":"6","target":"Feed","arguments":[]})")),
              "Failed to invoke 'Feed' due to an error on the server. HubException: Method does not exist.");

    // Stream items and completions can only name streams or invocations this server never accepted.
    for (const char* record :
         {R"({"type":2,"invocationId":"1","item":3})", R"({"type":3,"invocationId":"1","result":3})"}) {
        SCOPED_TRACE(record);
        auto outcome = run(record);
        // The refusal shows up twice: as the flag for the code that owns the connection and as a
        // close message, type 7, for the client.
        EXPECT_TRUE(outcome.closeConnection);
        EXPECT_EQ(json::parse(outcome.reply.substr(0, outcome.reply.size() - 1)).at("type"), 7);
    }
    // A cancel for nothing in progress is ignored.
    auto cancel = run(R"({"type":5,"invocationId":"5"})");
    EXPECT_TRUE(cancel.reply.empty());
    EXPECT_FALSE(cancel.closeConnection);
    EXPECT_TRUE(methods.calls.empty());
}

TEST_F(HubDispatch, PingCloseUnknownAndMalformed) {
    auto ping = run(R"({"type":6})");
    EXPECT_TRUE(ping.reply.empty());
    EXPECT_FALSE(ping.closeConnection);

    // Type 8 is well-formed but not a kind the dispatcher handles. It is skipped rather than
    // treated as an error, so such messages do not cost a client its connection.
    auto unknown = run(R"({"type":8,"sequenceId":1})");
    EXPECT_TRUE(unknown.reply.empty());
    EXPECT_FALSE(unknown.closeConnection);

    // A close from the client only sets the flag; no close message is sent in return.
    auto close = run(R"({"type":7})");
    EXPECT_TRUE(close.reply.empty());
    EXPECT_TRUE(close.closeConnection);

    // Leaving "arguments" out breaks the message format, so the connection is closed. An empty
    // array of the wrong length is a binding error instead, which only fails that one invocation.
    auto malformed = run(R"({"type":1,"target":"Ping"})");
    EXPECT_TRUE(malformed.closeConnection);
    EXPECT_EQ(
        malformed.reply,
        framed(
            R"({"type":7,"error":"Connection closed with an error. Missing required property 'arguments'."})"));
    EXPECT_TRUE(methods.calls.empty());
}

}  // namespace
