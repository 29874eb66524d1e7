/*
 * Adds the known bots to a server. For each bot it stores a user account, makes that account a
 * member, then stores its slash commands and their options. The order follows the ids: members and
 * commands need the user's id, options need the command's id. The first failure ends the seeding,
 * and seedBots turns it into a message naming the bot.
 */
#include "seed/bot_seed.h"

#include <chrono>

#include "db/connection.h"
#include "db/statement.h"
#include "http/json_util.h"
#include "messages/commands/bot_replies.h"
#include "servers/server_repository.h"

namespace parlune::service::seed {
namespace {

// Not in the format any password hash has, so every sign-in attempt fails against it.
constexpr std::string_view kNoPassword = "!bot";

// Runs one INSERT and answers the new row's id. Values are bound from ?1 upwards in the order
// given, which the comma fold guarantees, so the arguments must follow the numbering in the SQL.
std::expected<std::int64_t, db::DbError> insert(db::Connection& connection, std::string_view sql,
                                                const auto&... values) {
    auto statement = connection.prepare(sql);
    if (!statement) return std::unexpected(statement.error());
    int index = 0;
    (statement->bind(++index, values), ...);
    if (auto ok = statement->run(); !ok) return std::unexpected(ok.error());
    return connection.lastInsertRowId();
}

// The connection is leased per step: addMember leases one of its own.
std::expected<void, db::DbError> addBot(db::Database& database, const messages::Bot& bot,
                                        std::int64_t serverId, servers::ServerRepository& servers,
                                        const std::string& now) {
    // The lease is a temporary that ends with this statement, so the connection is given back
    // before addMember asks for one.
    auto userId =
        insert(*database.lease(),
               "INSERT INTO users (username, email, display_name, password_hash, is_bot, created_at)"
               " VALUES (?1, ?2, ?3, ?4, 1, ?5)",
               bot.username, bot.username + "@bots.parlune.test", bot.displayName, kNoPassword, now);
    if (!userId) return std::unexpected(userId.error());
    if (auto ok = servers.addMember(serverId, *userId); !ok) return std::unexpected(ok.error());
    // No other call leases from here on, so one connection serves all the commands and options.
    auto lease = database.lease();
    auto& connection = *lease;
    for (const auto& command : bot.commands) {
        auto commandId = insert(connection,
                                "INSERT INTO server_commands (server_id, bot_user_id, name, description)"
                                " VALUES (?1, ?2, ?3, ?4)",
                                serverId, *userId, command.name, command.description);
        if (!commandId) return std::unexpected(commandId.error());
        // Starts again for each command, so a command with three options stores them at 0, 1 and 2
        // in their declared order.
        std::int64_t position = 0;
        for (const auto& option : command.options) {
            auto added = insert(connection,
                                "INSERT INTO server_command_options (command_id, position, name, required)"
                                " VALUES (?1, ?2, ?3, ?4)",
                                *commandId, position++, option.name, option.required);
            if (!added) return std::unexpected(added.error());
        }
    }
    return {};
}

}  // namespace

std::expected<void, std::string> seedBots(app::AppContext& context, std::int64_t serverId) {
    auto servers = context.services.find<servers::ServerRepository>();
    if (!servers) return std::unexpected("the servers domain is not registered");
    // Taken once, so all bots share the same creation time.
    const auto now = http::formatIsoTime(std::chrono::system_clock::now());
    for (const auto& bot : messages::knownBots()) {
        if (auto ok = addBot(context.database, bot, serverId, *servers, now); !ok)
            return std::unexpected("cannot seed the bot " + bot.username + ": " + ok.error().message);
    }
    return {};
}

}  // namespace parlune::service::seed
