/*
 * Checks bot commands at three levels: splitting the raw text into option values, working out a
 * bot's reply, and the HTTP route that joins both. A caller posts a command id with the raw text
 * and gets an empty 204; the reply itself arrives as a chat message, published through the hub and
 * stored in the channel. The route tests therefore empty the hub first and then compare events
 * with the listing. Command ids are looked up in a list that the fixture reads once after seeding
 * the bots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "messages/commands/bot_replies.h"
#include "messages/commands/command_input.h"
#include "messages_test_support.h"
#include "seed/bot_seed.h"
#include "seed/demo_seed.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// The flag beside an option's name says whether it is required: "/roll" parses with no value
// below, while "/say ada" is refused for lacking its text. The test tables hold references to
// these two definitions, so they have to outlive the cases.
const messages::CommandDefinition kRoll{1, 1, 1, "dice_goblin", "roll", {{"dice", false}}};
const messages::CommandDefinition kSay{2, 1, 1, "parlune_bot", "say", {{"target", true}, {"text", true}}};

TEST(CommandInput, ReadsTheNameAndPositionalOptionsTheLastTakingTheRest) {
    struct Case {
        const char* raw;
        const messages::CommandDefinition& command;
        std::vector<std::string> values;
    };
    // Outer blanks are dropped and the command name matches in either case. In "/say ada hello
    // there  friend" the first option takes one word and the last takes everything after it,
    // double space included. Tabs and newlines separate words just as spaces do.
    const std::vector<Case> cases = {
        {"/roll", kRoll, {}},
        {"  /ROLL   2d6  ", kRoll, {"2d6"}},
        {"/say ada hello there  friend", kSay, {"ada", "hello there  friend"}},
        {"/say\tada\nhi", kSay, {"ada", "hi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const auto input = messages::parseCommandInput(c.raw, c.command);
        // Has to stop the test on failure, because the next lines dereference the result.
        ASSERT_TRUE(input) << input.error().code;
        // Compared with the definition's name, so "/ROLL" must come back as "roll".
        EXPECT_EQ(input->name, c.command.name);
        EXPECT_EQ(input->values, c.values);
    }
}

TEST(CommandInput, RefusesWhatIsNotThisCommand) {
    struct Case {
        const char* raw;
        const messages::CommandDefinition& command;
        const char* code;
    };
    // The codes follow the stage that fails. Without a slash directly followed by a name, the
    // format is wrong. "/rolls" is well formed but is compared as a whole word, so it does not
    // pass for "roll". "/say ada" names the right command and fills the target, but leaves the
    // required text empty.
    const std::vector<Case> cases = {
        {"roll", kRoll, "messages.command_format_invalid"},
        {"/", kRoll, "messages.command_format_invalid"},
        {"/ roll", kRoll, "messages.command_format_invalid"},
        {"/rolls 2d6", kRoll, "messages.command_name_mismatch"},
        {"/say", kSay, "messages.command_validation_failed"},
        {"/say ada", kSay, "messages.command_validation_failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const auto input = messages::parseCommandInput(c.raw, c.command);
        ASSERT_FALSE(input);
        EXPECT_EQ(input.error().code, c.code);
    }
}

TEST(BotReplies, AnswerEachCommandWithinItsRules) {
    // The rolls are matched by shape and range, so no check depends on which numbers this
    // generator happens to give.
    messages::BotReplies replies(7);
    const auto answer = [&](std::string_view bot, std::string_view command, std::vector<std::string> values) {
        // A missing reply becomes a visible marker, so a bot without the command can be compared
        // like any other answer.
        return replies.answer(bot, command, values).value_or("<none>");
    };
    EXPECT_EQ(answer(messages::kParluneBotUsername, "ping", {}), "Pong!");
    // The mention token has to come back untouched, neither resolved to a name nor escaped.
    EXPECT_EQ(answer(messages::kParluneBotUsername, "echo", {"hi <@x>"}), "hi <@x>");
    EXPECT_TRUE(std::regex_match(answer(messages::kParluneBotUsername, "time", {}),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z)")));
    // The other bot answers "ping" above, so a command is looked up by bot and name together.
    EXPECT_EQ(answer(messages::kDiceGoblinUsername, "ping", {}), "<none>");

    // Repeated because a single roll could land in range by luck.
    for (int i = 0; i < 50; ++i) {
        const auto d6 = answer(messages::kParluneBotUsername, "roll", {});
        ASSERT_TRUE(std::regex_match(d6, std::regex("🎲 [1-6] \\(1–6\\)"))) << d6;
        // The first two groups are the dice and the third is their total, as in "2d6 → 3 + 5 = 8",
        // where 3 + 5 must equal 8.
        const auto dice = answer(messages::kDiceGoblinUsername, "roll", {"2d6"});
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(dice, parts, std::regex(R"(2d6 → ([1-6]) \+ ([1-6]) = (\d+))"))) << dice;
        EXPECT_EQ(std::stoi(parts[1]) + std::stoi(parts[2]), std::stoi(parts[3]));
    }
    // With no option this bot rolls one twenty-sided die, and a single die is shown without a sum.
    EXPECT_TRUE(
        std::regex_match(answer(messages::kDiceGoblinUsername, "roll", {}), std::regex(R"(1d20 → \d+)")));
    // 1000 sides is the largest die accepted; 1001 is refused just below.
    EXPECT_TRUE(std::regex_match(answer(messages::kParluneBotUsername, "roll", {"1000"}),
                                 std::regex("🎲 \\d+ \\(1–1000\\)")));
    // Out of range or not numbers: a polite hint, never a crash or a huge roll.
    for (const auto* sides : {"1", "1001", "six", "-4", "99999999999999"}) {
        SCOPED_TRACE(sides);
        // One side is too few and 1001 too many. The last value does not fit a 32-bit integer, so
        // it must be refused as a number and not wrap round into the valid range.
        EXPECT_TRUE(answer(messages::kParluneBotUsername, "roll", {sides}).starts_with("Please"));
    }
    // Each entry breaks one rule: eleven dice, no dice, one side, 1001 sides, a wrong separator,
    // no numbers at all, and extra words after a valid roll. The last shows that the whole option
    // has to match, not just its beginning.
    for (const auto* dice : {"11d6", "0d6", "2d1", "2d1001", "2x6", "d", "2d6 and more"}) {
        SCOPED_TRACE(dice);
        EXPECT_TRUE(answer(messages::kDiceGoblinUsername, "roll", {dice}).starts_with("Please"));
    }
}

// The demo bots in the fixture's server.
class CommandRoute : public MessagesFixture {
  protected:
    // Seeds the bots before reading the list, and reads it as the plain member, so the tests work
    // with what an ordinary member is offered.
    CommandRoute() {
        const auto seeded = seed::seedBots(service_.server().app().context(), toRowId(serverId_));
        EXPECT_TRUE(seeded) << seeded.error();
        const auto listed = get(member_, "/api/servers/" + serverId_ + "/commands");
        for (const auto& command : listed.as_array()) commands_.push_back(command.as_object());
    }

    // Needs the bot as well as the name, because both bots have a "roll". If nothing matches, it
    // records a failure and returns an empty id, so the test runs on and its request is likely to
    // fail too.
    std::string commandId(const std::string& bot, const std::string& name) {
        for (const auto& command : commands_) {
            if (command.at("botDisplayName") == bot.c_str() && command.at("name") == name.c_str())
                return std::string(command.at("id").as_string());
        }
        ADD_FAILURE() << bot << " has no command " << name;
        return {};
    }
    // Runs the command as the member; an empty channel id stands for the general channel.
    HttpResult run(const std::string& commandId, const std::string& rawInput,
                   const std::string& channelId = {}) {
        return call(verb::post, member_,
                    "/api/channels/" + (channelId.empty() ? general_ : channelId) + "/interactions/commands",
                    json::object{{"commandId", commandId}, {"rawInput", rawInput}});
    }

    std::vector<json::object> commands_;
};

TEST_F(CommandRoute, TheBotAnswersAsAnOrdinaryMessageToEveryViewer) {
    // Clears whatever the setup published, so the count below covers this one command.
    service_.hub().takeEvents();
    const auto answered = run(commandId("Parlune Bot", "echo"), "/echo hello  there");
    ASSERT_EQ(answered.status, 204U) << answered.body;

    const auto events = service_.hub().takeEvents();
    // There is one event for each viewer, and the seeded bots count as viewers because they are
    // members of the server.
    ASSERT_EQ(events.size(), 4U) << "owner, member and the two bots";
    const auto& message = events.front().arguments.at(0);
    EXPECT_EQ(events.front().name, "NewMessage");
    EXPECT_EQ(message.at("content"), "hello  there");
    // data() drops the length of the view, so the constant must be null-terminated, as a view of a
    // string literal is.
    EXPECT_EQ(message.at("authorUsername"), messages::kParluneBotUsername.data());
    EXPECT_EQ(message.at("authorDisplayName"), "Parlune Bot");
    EXPECT_TRUE(message.at("replyTo").is_null());
    const auto page = get(member_, "/api/channels/" + general_ + "/messages?limit=1");
    // With limit=1 the page holds just the newest message. Comparing whole objects means that a
    // field which differs between the event and the stored message fails here.
    EXPECT_EQ(page.at("messages").as_array().back(), message) << "stored as announced";

    // Both bots have a roll: each answers its own.
    ASSERT_EQ(run(commandId("Dice Goblin", "roll"), "/roll 3d4").status, 204U);
    // The echo's events were taken above, so the first one left belongs to this roll.
    const auto goblin = service_.hub().takeEvents().front().arguments.at(0);
    EXPECT_EQ(goblin.at("authorDisplayName"), "Dice Goblin");
    EXPECT_TRUE(goblin.at("content").as_string().starts_with("3d4 → "));
}

TEST_F(CommandRoute, TheAnswerNamesWhoRanTheCommand) {
    // Gives the member a display name unlike the username, so that a mix-up of the two would show.
    sql("UPDATE users SET display_name = 'Mia' WHERE id = ?1", member_.rowId());
    service_.hub().takeEvents();
    // The text mentions the owner, yet `invokedBy` must name the member who ran the command.
    ASSERT_EQ(run(commandId("Parlune Bot", "echo"), "/echo <@" + owner_.id + "> says hi").status, 204U);
    const auto message = service_.hub().takeEvents().front().arguments.at(0);
    EXPECT_EQ(message.at("authorDisplayName"), "Parlune Bot");
    EXPECT_EQ(message.at("invokedBy"),
              (json::object{{"userId", member_.id}, {"username", "member"}, {"displayName", "Mia"}}));
    const auto page = get(owner_, "/api/channels/" + general_ + "/messages?limit=1");
    EXPECT_EQ(page.at("messages").at(0), message) << "kept with the message";
}

// A command's answer is the caller's post: it waits out slow mode like a message, and starts the wait.
TEST_F(CommandRoute, SlowModeCountsCommandsAndMessagesAlike) {
    sql("UPDATE channels SET slowmode_seconds = 30 WHERE id = ?1", toRowId(general_));
    const auto echo = commandId("Parlune Bot", "echo");
    ASSERT_EQ(run(echo, "/echo first").status, 204U);
    const auto stored = count("SELECT count(*) FROM messages");
    // The first echo is the only post so far and its author is the bot, so both refusals show that
    // the wait is charged to the caller.
    expectError(run(echo, "/echo again"), 429, "messages.slowmode_rate_limited");
    expectError(send(member_, general_, json::object{{"content", "text"}}), 429,
                "messages.slowmode_rate_limited");
    EXPECT_EQ(count("SELECT count(*) FROM messages"), stored) << "nothing was posted";

    // Ends the wait without sleeping, by moving every message of the channel into the past.
    // Selecting by channel matters here: the echo was written by the bot, so a filter on the
    // member as author would leave it recent.
    sql("UPDATE messages SET created_at = '2000-01-01T00:00:00.000Z' WHERE channel_id = ?1",
        toRowId(general_));
    // Now the other direction: an ordinary message starts the wait and the command runs into it.
    sendText(member_, general_, "a message first");
    expectError(run(echo, "/echo then a command"), 429, "messages.slowmode_rate_limited");

    // Whoever moderates messages is not slowed down, by commands either.
    const auto byOwner = [&](const std::string& rawInput) {
        // A separate call is needed because run() posts as the member.
        return call(verb::post, owner_, "/api/channels/" + general_ + "/interactions/commands",
                    json::object{{"commandId", echo}, {"rawInput", rawInput}})
            .status;
    };
    EXPECT_EQ(byOwner("/echo one"), 204U);
    EXPECT_EQ(byOwner("/echo two"), 204U);
}

TEST(DemoBots, TheDemoServerListsBothBotsCommandsAndTheBotsCannotSignIn) {
    FullService service;
    // The seeding sets this password for the demo users, and the login below uses it for one of
    // them.
    const auto seeded = seed::seedDemo(service.server().app().context(), "demo-password");
    ASSERT_TRUE(seeded) << seeded.error();
    const auto login = service.callJson(verb::post, "/api/auth/login", {},
                                        json::object{{"identifier", "ada"}, {"password", "demo-password"}});
    ASSERT_EQ(login.status, 200U) << login.body;
    const auto token = std::string(login.json().at("accessToken").as_string());
    const auto servers = service.call(verb::get, "/api/servers", token).json().as_array();
    const auto serverId = std::string(servers.at(0).at("id").as_string());

    std::vector<std::string> listed;
    const auto commands = service.call(verb::get, "/api/servers/" + serverId + "/commands", token).json();
    for (const auto& command : commands.as_array())
        listed.push_back(std::string(command.at("botDisplayName").as_string()) + " /" +
                         std::string(command.at("name").as_string()));
    // Sorted so that the test fixes which commands exist, not the order in which they are listed.
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"Dice Goblin /roll", "Parlune Bot /echo", "Parlune Bot /ping",
                                                "Parlune Bot /roll", "Parlune Bot /time"}));
    for (const auto& bot : messages::knownBots()) {
        for (const auto* password : {"", "!bot", "demo-password"}) {
            const auto attempt =
                service.callJson(verb::post, "/api/auth/login", {},
                                 json::object{{"identifier", bot.username}, {"password", password}});
            // Accepts any refusal, since the point is just that none of these passwords opens a
            // bot's account, the demo users' own included.
            EXPECT_NE(attempt.status, 200U) << bot.username << " signed in with \"" << password << '"';
        }
    }
}

TEST_F(CommandRoute, RefusalsNameWhatIsWrong) {
    const auto echo = commandId("Parlune Bot", "echo");
    struct Case {
        const char* name;
        std::string commandId;
        std::string rawInput;
        unsigned status;
        const char* code;
    };
    // The first id has the right form but belongs to no command, the second is not an id at all,
    // and both get the same 404. In the last case the blanks after the name are trimmed away, so
    // the required option counts as missing.
    const std::vector<Case> cases = {
        {"unknown command", http::idToString(987654), "/echo hi", 404, "messages.command_target_not_found"},
        {"not an id", "echo", "/echo hi", 404, "messages.command_target_not_found"},
        {"no slash", echo, "echo hi", 400, "messages.command_format_invalid"},
        {"other name", echo, "/ping", 400, "messages.command_name_mismatch"},
        {"required option missing", echo, "/echo   ", 400, "messages.command_validation_failed"},
    };
    const auto stored = count("SELECT count(*) FROM messages");
    service_.hub().takeEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(run(c.commandId, c.rawInput), c.status, c.code);
    }
    EXPECT_EQ(count("SELECT count(*) FROM messages"), stored) << "no answer was posted";
    EXPECT_TRUE(service_.hub().takeEvents().empty());

    // A command of another server is not reachable from this one's channels.
    const auto other = call(verb::post, member_, "/api/servers", json::object{{"name", "Elsewhere"}});
    // The member created this second server, so missing rights in its channel cannot be the cause
    // of the refusal.
    const auto otherChannels =
        get(member_, "/api/servers/" + std::string(other.json().at("id").as_string()) + "/channels");
    // The same command id works in the general channel; it fails here because the bots were seeded
    // into the fixture's server.
    expectError(run(echo, "/echo hi", std::string(otherChannels.as_array().at(0).at("id").as_string())), 404,
                "messages.command_target_not_found");

    // Comes last because the right stays withdrawn for the rest of the test.
    revokeFromEveryone("SendMessages");
    expectError(run(echo, "/echo hi"), 403, "messages.operation_forbidden");
}

}  // namespace
}  // namespace parlune::service::testkit
