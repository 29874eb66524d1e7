/*
 * Exercises the path of a bridge request from its name and JSON arguments to its answer. The
 * RequestRegistryTest cases call the registry directly and pin the order of its checks: the name
 * must be known, the window must be allowed to use it, the arguments must fit their declared
 * types, and only then does the handler run. The BridgeHost cases go one layer up, where arguments
 * arrive as JSON text and answers leave through the answered signal, matched to their request by
 * id. They also cover answers given on another thread and events, which have a signal of their
 * own.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <optional>
#include <thread>
#include <tuple>

#include "bridge/bridge_host.h"
#include "bridge/request_registry.h"

using namespace parlune::bridge;

namespace {

class RequestRegistryTest : public testing::Test {
  protected:
    // The list grants window.minimize alone. The two Command requests run without being listed,
    // while the Platform requests updater.check and globalShortcut.register are refused for lack
    // of a grant.
    RequestRegistryTest() : registry({"window.minimize"}) {
        registry.addSync("download_attachment_to_path", RequestKind::Command,
                         {{"url", ArgType::String}, {"fileName", ArgType::String}},
                         [this](const QJsonObject& args) {
                             ++runs;
                             return Answer(args["url"].toString() + "|" + args["fileName"].toString());
                         });
        registry.addSync("upload_presigned_post", RequestKind::Command,
                         {{"fields", ArgType::StringMap}, {"fileBytes", ArgType::Bytes}},
                         [this](const QJsonObject& a) {
                             ++runs;
                             // Hex shows each byte exactly: 0, 127 and 255 must come out as
                             // 007fff, so a sign or range slip in the conversion would be visible.
                             return Answer(QString::fromLatin1(bytesArgument(a, "fileBytes").toHex()));
                         });
        registry.addSync("window.minimize", RequestKind::Platform, {{"label", ArgType::String}},
                         [this](const QJsonObject&) {
                             ++runs;
                             return Answer(QJsonValue::Null);
                         });
        registry.addSync("updater.check", RequestKind::Platform, {}, [this](const QJsonObject&) {
            ++runs;
            return Answer(QJsonValue::Null);
        });
        registry.addSync("globalShortcut.register", RequestKind::Platform,
                         {{"shortcuts", ArgType::StringList}, {"handler", ArgType::Channel}},
                         [this](const QJsonObject&) {
                             ++runs;
                             return Answer(QJsonValue::Null);
                         });
    }

    Answer call(const QString& name, const QJsonObject& args) {
        std::optional<Answer> result;
        // The reply writes into a local by reference, which works because the fixture's handlers
        // answer before dispatch returns. A handler that answers later would not fit this helper.
        registry.dispatch(name, args, RequestContext{"main"}, [&](Answer a) { result = std::move(a); });
        EXPECT_TRUE(result.has_value());
        return *result;
    }

    RequestRegistry registry;
    // Raised by every handler the fixture registers, so zero proves that a request was refused
    // before its handler ran.
    int runs = 0;
};

TEST_F(RequestRegistryTest, RunsKnownGrantedRequestsWithTheirArguments) {
    EXPECT_EQ(call("download_attachment_to_path", {{"url", "http://x/a"}, {"fileName", "a.txt"}}).value(),
              QJsonValue("http://x/a|a.txt"));
    EXPECT_EQ(call("upload_presigned_post",
                   {{"fields", QJsonObject{{"key", "k"}}}, {"fileBytes", QJsonArray{0, 127, 255}}})
                  .value(),
              QJsonValue("007fff"));
    EXPECT_TRUE(call("window.minimize", {{"label", "main"}}).has_value());
    EXPECT_EQ(runs, 3);
}

TEST_F(RequestRegistryTest, RefusesBeforeRunning) {
    // The rows pin the exact error text, and with it which check wins. A JSON null counts as a
    // missing argument rather than one of the wrong type, and the byte check fails 256 for its
    // range and 1.5 for not being an integer.
    const struct {
        const char* name;
        QJsonObject args;
        const char* error;
    } cases[] = {
        {"format_disk", {}, "unknown request \"format_disk\""},
        {"updater.check", {}, "request \"updater.check\" is not allowed for window \"main\""},
        // Not granted wins over bad arguments: nothing about an ungranted request is looked at.
        {"globalShortcut.register",
         {},
         "request \"globalShortcut.register\" is not allowed for window \"main\""},
        {"download_attachment_to_path",
         {{"url", "http://x"}},
         "invalid arguments for \"download_attachment_to_path\": missing \"fileName\""},
        {"download_attachment_to_path",
         {{"url", 7}, {"fileName", "a"}},
         "invalid arguments for \"download_attachment_to_path\": \"url\" must be a string"},
        {"download_attachment_to_path",
         {{"url", QJsonValue::Null}, {"fileName", "a"}},
         "invalid arguments for \"download_attachment_to_path\": missing \"url\""},
        {"upload_presigned_post",
         {{"fields", QJsonObject{{"key", 1}}}, {"fileBytes", QJsonArray{}}},
         "invalid arguments for \"upload_presigned_post\": \"fields\" must be an object of strings"},
        {"upload_presigned_post",
         {{"fields", QJsonObject{}}, {"fileBytes", QJsonArray{1, 256}}},
         "invalid arguments for \"upload_presigned_post\": \"fileBytes\" must be an array of bytes (integers "
         "0 to 255)"},
        {"upload_presigned_post",
         {{"fields", QJsonObject{}}, {"fileBytes", QJsonArray{1.5}}},
         "invalid arguments for \"upload_presigned_post\": \"fileBytes\" must be an array of bytes (integers "
         "0 to 255)"},
        {"window.minimize",
         {{"label", true}},
         "invalid arguments for \"window.minimize\": \"label\" must be a string"},
    };
    for (const auto& c : cases) {
        const Answer answer = call(c.name, c.args);
        ASSERT_FALSE(answer.has_value()) << c.name;
        EXPECT_EQ(answer.error().toStdString(), c.error);
    }
    // Checked after the loop, so it covers all the refused rows together.
    EXPECT_EQ(runs, 0);
}

TEST(BridgeHost, AnswersThroughSignalsAsJson) {
    RequestRegistry registry({});
    registry.addSync("echo", RequestKind::Command, {{"text", ArgType::String}},
                     [](const QJsonObject& a) { return Answer(a["text"]); });
    registry.addSync("refuse", RequestKind::Command, {},
                     [](const QJsonObject&) { return fail("Bağlantı açılamadı."); });
    bool trusted = true;
    // The lambda reads the flag by reference, so changing the variable later changes what the host
    // sees. This is how the test shows that the question is asked on each invoke and not just once
    // at construction.
    BridgeHost host(registry, "main", [&] { return trusted; });
    QSignalSpy answered(&host, &BridgeHost::answered);

    host.invoke(1, "echo", R"({"text":"merhaba \"dünya\""})");
    host.invoke(2, "refuse", "{}");
    // Text that does not parse still gets an answer under its own id, so the caller is not left
    // waiting.
    host.invoke(3, "echo", "not json");
    trusted = false;
    host.invoke(4, "echo", R"({"text":"x"})");

    ASSERT_EQ(answered.count(), 4);
    const auto at = [&](int i) {
        // The signal carries the request id, whether it succeeded, and the value or error as JSON
        // text. Strings stay JSON encoded, which is why the expected texts below have quotes of
        // their own.
        return std::make_tuple(answered.at(i).at(0).toDouble(), answered.at(i).at(1).toBool(),
                               answered.at(i).at(2).toString());
    };
    EXPECT_EQ(at(0), std::make_tuple(1.0, true, QString(R"("merhaba \"dünya\"")")));
    EXPECT_EQ(at(1), std::make_tuple(2.0, false, QString(R"("Bağlantı açılamadı.")")));
    EXPECT_EQ(at(2),
              std::make_tuple(3.0, false,
                              QString(R"("invalid arguments for \"echo\": expected one JSON object")")));
    // Only the failure is pinned for this call, not the wording of its error.
    EXPECT_FALSE(std::get<1>(at(3)));
}

TEST(BridgeHost, RepliesFromOtherThreadsArriveOnceOnTheMainThread) {
    RequestRegistry registry({});
    registry.add("slow", RequestKind::Command, {},
                 [](const QJsonObject&, const RequestContext&, Reply reply) {
                     // The thread is detached and copies the reply, because the handler returns
                     // without waiting for either answer.
                     std::thread([reply] {
                         reply(QJsonValue(1));
                         reply(QJsonValue(2));  // a second answer is ignored
                     }).detach();
                 });
    BridgeHost host(registry, "main", [] { return true; });
    QSignalSpy answered(&host, &BridgeHost::answered);
    host.invoke(9, "slow", "{}");
    // Waiting runs the event loop, which an answer queued from the worker thread needs in order to
    // be delivered here.
    ASSERT_TRUE(answered.wait(2000));
    // Lets a second answer that is already queued arrive before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(answered.at(0).at(2).toString(), "1");
}

TEST(BridgeHost, EventsKeepTheirOrderAndPayloadShape) {
    RequestRegistry registry({});
    BridgeHost host(registry, "main", [] { return true; });
    QSignalSpy events(&host, &BridgeHost::eventEmitted);
    // The null presence must appear in the payload instead of being dropped. The next event shows
    // that a payload need not be an object: a bare false goes out as the JSON text false.
    host.emitEvent("parlune://tray-action", QJsonObject{{"kind", "logout"}, {"presence", QJsonValue()}});
    host.emitEvent("window.focusChanged", false);
    ASSERT_EQ(events.count(), 2);
    EXPECT_EQ(events.at(0).at(1).toString(), R"({"kind":"logout","presence":null})");
    EXPECT_EQ(events.at(1).at(0).toString(), "window.focusChanged");
    EXPECT_EQ(events.at(1).at(1).toString(), "false");
}

}  // namespace
