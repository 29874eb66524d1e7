/*
 * Stores channel categories and channels in SQLite and reads them back as plain rows. The
 * repository leases a connection for each call, while the insert helpers work on a connection
 * handed to them. This lets insertDefaultStructure reuse the same helpers on its caller's
 * connection, so that its rows can belong to a larger transaction. Errors from preparing or
 * running a statement are passed up unchanged.
 */
#include <chrono>

#include "db/statement.h"
#include "http/json_util.h"
#include "servers/channel_repository.h"

namespace parlune::service::servers {
namespace {

// Shared by the list and the single lookup, which append their own WHERE clause. The column order
// is what readChannel relies on.
constexpr std::string_view kChannelColumns =
    "SELECT id, server_id, category_id, name, type, topic, position, slowmode_seconds FROM channels";

// Reads by index, so a column added or moved in kChannelColumns must be changed here too. Category
// and topic may be null and are read as optionals.
ChannelRow readChannel(const db::Statement& row) {
    return ChannelRow{row.columnInt64(0), row.columnInt64(1), row.columnOptionalInt64(2),
                      row.columnText(3),  row.columnText(4),  row.columnOptionalText(5),
                      row.columnInt64(6), row.columnInt64(7)};
}

// Takes a connection instead of leasing one, so the insert joins whatever transaction the caller
// has open on it.
std::expected<CategoryRow, db::DbError> insertCategory(db::Connection& connection, std::int64_t serverId,
                                                       const std::string& name, std::int64_t position) {
    auto insert =
        connection.prepare("INSERT INTO channel_categories (server_id, name, position) VALUES (?1, ?2, ?3)");
    if (!insert) return std::unexpected(insert.error());
    if (auto ok = insert->bind(1, serverId).bind(2, name).bind(3, position).run(); !ok)
        return std::unexpected(ok.error());
    // The row id belongs to the latest insert on this connection, so it has to be read before
    // another insert runs. The other fields are echoed from the arguments.
    return CategoryRow{connection.lastInsertRowId(), serverId, name, position};
}

// The returned row is put together from the input and the new id, without a second query.
std::expected<ChannelRow, db::DbError> insertChannel(db::Connection& connection, const NewChannel& channel) {
    auto insert = connection.prepare(
        "INSERT INTO channels (server_id, category_id, name, type, topic, position, created_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!insert) return std::unexpected(insert.error());
    insert->bind(1, channel.serverId)
        .bind(2, channel.categoryId)
        .bind(3, channel.name)
        .bind(4, channel.type)
        .bind(5, channel.topic)
        .bind(6, channel.position)
        .bind(7, http::formatIsoTime(std::chrono::system_clock::now()));
    if (auto ok = insert->run(); !ok) return std::unexpected(ok.error());
    // The closing 0 is the slow mode. The INSERT does not name that column, so the table's default
    // applies and this value has to agree with it.
    return ChannelRow{connection.lastInsertRowId(),
                      channel.serverId,
                      channel.categoryId,
                      channel.name,
                      channel.type,
                      channel.topic,
                      channel.position,
                      0};
}

class SqliteChannelRepository final : public ChannelRepository {
  public:
    explicit SqliteChannelRepository(db::Database& database) : database_(database) {}

    std::expected<std::vector<CategoryRow>, db::DbError> categories(std::int64_t serverId) override {
        auto lease = database_.lease();
        // Equal positions are possible, since nothing here makes them unique; the id breaks the
        // tie and keeps the order stable.
        auto rows = lease->prepare(
            "SELECT id, server_id, name, position FROM channel_categories WHERE server_id = ?1"
            " ORDER BY position, id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        return rows->collect([](const db::Statement& row) {
            return CategoryRow{row.columnInt64(0), row.columnInt64(1), row.columnText(2), row.columnInt64(3)};
        });
    }

    std::expected<std::vector<ChannelRow>, db::DbError> channels(std::int64_t serverId) override {
        auto lease = database_.lease();
        auto rows =
            lease->prepare(std::string(kChannelColumns) + " WHERE server_id = ?1 ORDER BY position, id");
        if (!rows) return std::unexpected(rows.error());
        rows->bind(1, serverId);
        return rows->collect(readChannel);
    }

    // A missing channel is a successful call with an empty optional; only a database failure takes
    // the error path.
    std::expected<std::optional<ChannelRow>, db::DbError> findChannel(std::int64_t channelId) override {
        auto lease = database_.lease();
        auto row = lease->prepare(std::string(kChannelColumns) + " WHERE id = ?1");
        if (!row) return std::unexpected(row.error());
        row->bind(1, channelId);
        auto step = row->step();
        if (!step) return std::unexpected(step.error());
        // A false step means the query gave no row, so the columns must not be read.
        if (!*step) return std::nullopt;
        return readChannel(*row);
    }

    std::expected<CategoryRow, db::DbError> createCategory(std::int64_t serverId, const std::string& name,
                                                           std::int64_t position) override {
        auto lease = database_.lease();
        return insertCategory(*lease, serverId, name, position);
    }

    std::expected<ChannelRow, db::DbError> createChannel(const NewChannel& channel) override {
        auto lease = database_.lease();
        return insertChannel(*lease, channel);
    }

  private:
    // Held by reference and not owned, so the database must outlive the repository.
    db::Database& database_;
};

}  // namespace

std::unique_ptr<ChannelRepository> makeSqliteChannelRepository(db::Database& database) {
    return std::make_unique<SqliteChannelRepository>(database);
}

// Gives a server its first two categories with one channel in each, on the caller's connection. It
// opens no transaction: if the second section fails, the rows of the first remain unless the
// caller rolls them back.
std::expected<void, db::DbError> insertDefaultStructure(db::Connection& connection, std::int64_t serverId) {
    struct Section {
        const char* categoryName;
        const char* channelName;
        const char* channelType;
    };
    constexpr Section kSections[] = {{"Text Channels", "general", "text"},
                                     {"Voice Channels", "General", "voice"}};
    std::int64_t position = 0;
    for (const auto& section : kSections) {
        // Categories are numbered in array order: "Text Channels" gets position 0 and "Voice
        // Channels" gets 1.
        auto category = insertCategory(connection, serverId, section.categoryName, position++);
        if (!category) return std::unexpected(category.error());
        // Needs the id of the category just inserted. Each channel is the first in its own
        // category, so both get position 0, and neither has a topic.
        auto channel = insertChannel(
            connection, {serverId, category->id, section.channelName, section.channelType, std::nullopt, 0});
        if (!channel) return std::unexpected(channel.error());
    }
    return {};
}

}  // namespace parlune::service::servers
