/*
 * Serves a channel's history, either as a page going back in time or as the surroundings of one
 * message. Both handlers need the ReadMessageHistory permission and fetch one older row than asked
 * for, to learn whether more remain without a separate count. Rows are handled oldest first, so
 * the surplus row is at the front and is dropped before the answer is built.
 */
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

// Keeps the order of the rows. The upload service is only borrowed for the call.
boost::json::array messagesArray(const std::vector<MessageRow>& rows, const storage::UploadService* uploads) {
    boost::json::array answer;
    answer.reserve(rows.size());
    for (const auto& row : rows) answer.emplace_back(messageJson(row, uploads));
    return answer;
}

class HistoryRoutes {
  public:
    explicit HistoryRoutes(const MessageDomain& domain)
        : messages_(domain.messages), gate_(domain.access), uploads_(domain.uploads) {}

    HandlerResult page(Request& request) const {
        auto access = gate_.openFor(request, "ReadMessageHistory");
        if (!access) return std::unexpected(access.error());
        auto query = pageQuery(request);
        if (!query) return std::unexpected(query.error());

        // One more than asked tells whether older messages remain.
        auto rows = messages_->olderThan(access->channel.id, query->before, query->limit + 1);
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        // cmp_greater compares the unsigned size with the signed limit without a conversion
        // surprise. With a limit of 50, 51 rows are requested: 51 back means more remain and one
        // is dropped, while 50 or fewer are all sent.
        const bool hasMore = std::cmp_greater(rows->size(), query->limit);
        if (hasMore) rows->erase(rows->begin());
        boost::json::value oldestId = nullptr;
        // Read after the surplus row is gone, so it names the oldest message actually sent. Given
        // back as "before", it continues with the dropped row, so no message is skipped. It stays
        // null for an empty page.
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
        auto sides = contextQuery(request);
        if (!sides) return std::unexpected(sides.error());

        const auto channelId = access->channel.id;
        auto target = messages_->find(channelId, *messageId);
        if (!target) return std::unexpected(storageFailed(target.error()));
        // The target must exist in this channel before its neighbours are fetched, because the
        // answer is built around it.
        if (!*target) return std::unexpected(messageNotFound());
        auto older = messages_->olderThan(channelId, *messageId, sides->before + 1);
        if (!older) return std::unexpected(storageFailed(older.error()));
        // No extra row is requested on this side, so the answer can say whether older messages
        // remain but not whether newer ones do.
        auto newer = messages_->newerThan(channelId, *messageId, sides->after);
        if (!newer) return std::unexpected(storageFailed(newer.error()));

        // With before = 0 one row is still requested. If it comes back, hasOlder is true and the
        // row is dropped, leaving no older messages in the answer.
        const bool hasOlder = std::cmp_greater(older->size(), sides->before);
        if (hasOlder) older->erase(older->begin());
        // Older rows, the target and newer rows are joined in that order into one run. With the
        // default of 25 on each side this makes at most 51 messages.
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
    // One object serves both routes and lives as long as either handler holds it.
    auto routes = std::make_shared<HistoryRoutes>(domain);
    context.router.add(verb::verb::get, "/api/channels/:channelId/messages",
                       [routes](Request& r) { return routes->page(r); });
    context.router.add(verb::verb::get, "/api/channels/:channelId/messages/:messageId/context",
                       [routes](Request& r) { return routes->context(r); });
}

}  // namespace parlune::service::messages
