/*
 * Writes the demo server's chat history straight into the messages table: a long conversation in
 * "general" and a short one in "random". seedHistory() resolves both channels first, then leases a
 * connection, opens a transaction and inserts both batches through one prepared statement before
 * the commit. Authors, texts, jitter and replies come from a single Writer whose generator runs on
 * from the first batch into the second, so adding, removing or moving a draw changes what is
 * written after it.
 */
#include "seed/history_seed.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <vector>

#include "db/connection.h"
#include "db/statement.h"
#include "http/json_util.h"
#include "servers/channel_repository.h"

namespace parlune::service::seed {
namespace {

using std::chrono::system_clock;

constexpr int kGeneralMessages = 3000;
constexpr int kRandomMessages = 20;
constexpr auto kGeneralSpan = std::chrono::days(20);
constexpr auto kRandomSpan = std::chrono::minutes(50);
// The newest seeded message is this much older than the seeding, so it is older than every join.
constexpr auto kQuietGap = std::chrono::minutes(2);

// The size has to match the number of lines: a larger one would leave null pointers at the end,
// from which no std::string can be built. It also bounds the draw, so adding a line changes the
// picks throughout.
constexpr std::array<const char*, 32> kLines = {
    "Morning everyone!",
    "Has anyone tried the new build yet?",
    "I pushed the fix for the login screen, please take a look when you can.",
    "Lunch in ten?",
    "That makes sense to me.",
    "Can we move the sync to Thursday? Wednesday is packed.",
    "Günaydın! Bugün kim ofiste?",
    "Harika olmuş, eline sağlık.",
    "The voice channel kept dropping for me yesterday evening, anyone else?",
    "Agreed.",
    "I'll write the notes up after the call.",
    "Bu akşam oyun var mı?",
    "Reminder: the release branch is cut on Friday.",
    "lol",
    "Looks good, ship it.",
    "I think the spacing on the sidebar is a bit off on small windows.",
    "Tamamdır, hallederim.",
    "Does anyone have the link to last week's recording?",
    "Coffee first, then code.",
    "We should add dark mode screenshots to the docs too.",
    "Thanks!",
    "Kim hangi görevi alıyor, listeye yazalım mı?",
    "The tests are green again.",
    "I found a nice article about keeping chat timelines smooth while scrolling.",
    "Brb, meeting.",
    "Yarın görüşürüz!",
    "Could you review my branch before the end of the day?",
    "I'm on it.",
    "Weekend plans, anyone?",
    "That bug only happens when the window is hidden, interesting.",
    "Nice catch.",
    "Good night all 👋",
};

constexpr std::array<const char*, 6> kLinks = {
    "https://example.com/notes/weekly-sync",  "https://example.org/blog/smooth-scrolling",
    "https://example.net/design/sidebar.png", "https://example.com/releases/next",
    "https://example.org/recordings/42",      "https://example.net/wiki/onboarding",
};

// What deniz, ada and mert write, picked from the tables with a fixed-seed generator.
class Writer {
  public:
    // Keeps a view of the ids, not a copy, so the caller's storage has to outlive the writer. The
    // span must not be empty, as author() takes a remainder by its size.
    explicit Writer(std::span<const std::int64_t> userIds) : userIds_(userIds) {}

    std::int64_t author() { return userIds_[pick(userIds_.size())]; }

    // One roll decides the shape: 0 to 11 adds one to three more lines, 12 to 19 a link, 20 to 27
    // puts a mention in front, and 28 to 99 leaves the single line as it is.
    std::string content(std::int64_t authorId) {
        std::string text = kLines[pick(kLines.size())];
        const auto roll = pick(100);
        if (roll < 12) {
            // A few lines at once.
            const auto extra = 1 + pick(3);
            for (std::size_t i = 0; i < extra; ++i) text += std::string("\n") + kLines[pick(kLines.size())];
        } else if (roll < 20) {
            text += std::string(" ") + kLinks[pick(kLinks.size())];
        } else if (roll < 28) {
            auto other = author();
            if (other == authorId) other = userIds_[(pick(2) + 1) % userIds_.size()];
            text = "<@" + http::idToString(other) + "> " + text;
        }
        return text;
    }

    bool replies() { return pick(100) < 8; }
    std::size_t pick(std::size_t bound) { return static_cast<std::size_t>(random_() % bound); }

  private:
    std::span<const std::int64_t> userIds_;
    std::minstd_rand random_{20260501};  // fixed: every start writes the same history
};

struct Batch {
    std::int64_t channelId = 0;
    int count = 0;
    system_clock::duration span{};
};

// Only a text channel matches, so a voice channel of the same name is passed over. A failed read
// and an absent channel give different messages.
std::expected<std::int64_t, std::string> channelNamed(servers::ChannelRepository& channels,
                                                      std::int64_t serverId, std::string_view name) {
    auto rows = channels.channels(serverId);
    if (!rows) return std::unexpected("cannot read the demo channels: " + rows.error().message);
    for (const auto& channel : *rows) {
        if (channel.name == name && channel.type == "text") return channel.id;
    }
    return std::unexpected("the demo server has no #" + std::string(name));
}

}  // namespace

std::expected<void, std::string> seedHistory(app::AppContext& context, std::int64_t serverId,
                                             std::span<const std::int64_t> userIds) {
    auto channels = context.services.find<servers::ChannelRepository>();
    if (!channels) return std::unexpected("the servers domain is not registered");
    if (userIds.size() < 3) return std::unexpected("the demo history needs three accounts");
    auto general = channelNamed(*channels, serverId, "general");
    if (!general) return std::unexpected(general.error());
    auto random = channelNamed(*channels, serverId, "random");
    if (!random) return std::unexpected(random.error());

    const auto failed = [](const db::DbError& error) {
        return std::unexpected("cannot seed the demo history: " + error.message);
    };
    auto lease = context.database.lease();
    auto transaction = db::Transaction::begin(*lease);
    if (!transaction) return failed(transaction.error());
    auto insert = lease->prepare(
        "INSERT INTO messages (channel_id, author_id, content, created_at, reply_to_message_id)"
        " VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!insert) return failed(insert.error());

    Writer writer(userIds);
    const auto end = system_clock::now() - kQuietGap;
    for (const Batch batch :
         {Batch{*general, kGeneralMessages, kGeneralSpan}, Batch{*random, kRandomMessages, kRandomSpan}}) {
        // For general the step is 576 seconds and the jitter, 0 to 49 hundredths of it, adds at
        // most about 282, so the times keep rising in insertion order.
        const auto step = batch.span / batch.count;
        const auto start = end - batch.span;
        // Holds the ids of this batch alone, so a reply points to an earlier message of the same
        // channel.
        std::vector<std::int64_t> written;
        written.reserve(static_cast<std::size_t>(batch.count));
        for (int i = 0; i < batch.count; ++i) {
            // Evenly spread with some jitter that never overtakes the next message.
            const auto jitter = step * static_cast<long>(writer.pick(50)) / 100;
            const auto at = start + step * i + jitter;
            const auto author = writer.author();
            std::optional<std::int64_t> replyTo;
            if (!written.empty() && writer.replies()) {
                // Goes back 1 to 30 messages, fewer near the start: with 100 written, 1 gives
                // index 99 and 30 gives index 70.
                const auto back = 1 + writer.pick(std::min<std::size_t>(written.size(), 30));
                replyTo = written[written.size() - back];
            }
            insert->reset();
            insert->bind(1, batch.channelId)
                .bind(2, author)
                .bind(3, writer.content(author))
                .bind(4, http::formatIsoTime(at))
                .bind(5, replyTo);
            if (auto ok = insert->run(); !ok) return failed(ok.error());
            // Has to be read before the next insert on this connection replaces it.
            written.push_back(lease->lastInsertRowId());
        }
    }
    if (auto ok = transaction->commit(); !ok) return failed(ok.error());
    return {};
}

}  // namespace parlune::service::seed
