#include <boost/json/array.hpp>
#include <utility>

#include "http/json_util.h"
#include "messages/message_json.h"
#include "messages/message_routes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

constexpr std::int64_t kDefaultPageSize = 50;
constexpr std::int64_t kMaxPageSize = 100;
constexpr std::int64_t kDefaultContextSide = 25;
constexpr std::int64_t kMaxContextSide = 100;

boost::json::array messagesArray(const std::vector<MessageRow>& rows, const storage::UploadService* uploads) {
    boost::json::array answer;
    answer.reserve(rows.size());
    for (const auto& row : rows) answer.emplace_back(messageJson(row, uploads));
    return answer;
}

// Older than the given message id; an empty value means the newest page.
std::expected<std::optional<std::int64_t>, ApiError> beforeQuery(const Request& request) {
    const auto text = request.query("before");
    if (!text || text->empty()) return std::nullopt;
    const auto id = http::idFromString(*text);
    if (!id) return std::unexpected(ApiError::validation("before", "before must be a message id."));
    return id;
}

class HistoryRoutes {
  public:
    explicit HistoryRoutes(const MessageDomain& domain)
        : messages_(domain.messages), gate_(domain.access), uploads_(domain.uploads) {}

    HandlerResult page(Request& request) const {
        auto access = gate_.openFor(request, "ReadMessageHistory");
        if (!access) return std::unexpected(access.error());
        auto limit = countQuery(request, "limit", kDefaultPageSize, 1, kMaxPageSize);
        if (!limit) return std::unexpected(limit.error());
        auto before = beforeQuery(request);
        if (!before) return std::unexpected(before.error());

        // One more than asked tells whether older messages remain.
        auto rows = messages_->olderThan(access->channel.id, *before, *limit + 1);
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        const bool hasMore = std::cmp_greater(rows->size(), *limit);
        if (hasMore) rows->erase(rows->begin());
        boost::json::value oldestId = nullptr;
        if (!rows->empty()) oldestId = boost::json::value(http::idToString(rows->front().id));
        return Response::json(boost::json::object{{"messages", messagesArray(*rows, uploads_.get())},
                                                  {"hasMore", hasMore},
                                                  {"oldestId", oldestId}});
    }

    HandlerResult context(Request& request) const {
        auto access = gate_.openFor(request, "ReadMessageHistory");
        if (!access) return std::unexpected(access.error());
        const auto messageId = http::idFromString(request.pathParam("messageId"));
        if (!messageId) return std::unexpected(messageNotFound());
        auto before = countQuery(request, "before", kDefaultContextSide, 0, kMaxContextSide);
        if (!before) return std::unexpected(before.error());
        auto after = countQuery(request, "after", kDefaultContextSide, 0, kMaxContextSide);
        if (!after) return std::unexpected(after.error());

        const auto channelId = access->channel.id;
        auto target = messages_->find(channelId, *messageId);
        if (!target) return std::unexpected(storageFailed(target.error()));
        if (!*target) return std::unexpected(messageNotFound());
        auto older = messages_->olderThan(channelId, *messageId, *before + 1);
        if (!older) return std::unexpected(storageFailed(older.error()));
        auto newer = messages_->newerThan(channelId, *messageId, *after);
        if (!newer) return std::unexpected(storageFailed(newer.error()));

        const bool hasOlder = std::cmp_greater(older->size(), *before);
        if (hasOlder) older->erase(older->begin());
        older->push_back(std::move(**target));
        older->insert(older->end(), std::make_move_iterator(newer->begin()),
                      std::make_move_iterator(newer->end()));
        return Response::json(boost::json::object{{"messages", messagesArray(*older, uploads_.get())},
                                                  {"hasOlder", hasOlder},
                                                  {"messageId", http::idToString(*messageId)}});
    }

  private:
    std::shared_ptr<MessageRepository> messages_;
    ChannelGate gate_;
    std::shared_ptr<storage::UploadService> uploads_;
};

}  // namespace

void registerHistoryRoutes(app::AppContext& context, const MessageDomain& domain) {
    auto routes = std::make_shared<HistoryRoutes>(domain);
    context.router.add(verb::verb::get, "/api/channels/:channelId/messages",
                       [routes](Request& r) { return routes->page(r); });
    context.router.add(verb::verb::get, "/api/channels/:channelId/messages/:messageId/context",
                       [routes](Request& r) { return routes->context(r); });
}

}  // namespace parlune::service::messages
