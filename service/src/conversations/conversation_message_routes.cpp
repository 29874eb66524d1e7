/*
 * Serves the messages of a conversation: paging, context around one message, sending, editing and
 * deleting. Handlers first resolve the conversation through the caller's membership, then check
 * the message, the body and the permissions, and touch storage last, so a refused request changes
 * nothing. The returned errors pass straight through as the answer. Successful writes are
 * announced to the members after storage has accepted them. The conversation row loaded at the
 * start is kept through the whole handler, and the check for the last message relies on it still
 * showing the state before the write.
 */
#include <boost/json/array.hpp>
#include <chrono>
#include <utility>

#include "conversations/conversation_errors.h"
#include "conversations/conversation_json.h"
#include "conversations/conversation_routes.h"
#include "http/json_util.h"
#include "messages/channel_gate.h"
#include "messages/error_codes.h"
#include "messages/message_content.h"

namespace parlune::service::conversations {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

boost::json::array messagesArray(const std::vector<ConversationMessageRow>& rows) {
    boost::json::array answer;
    answer.reserve(rows.size());
    for (const auto& row : rows) answer.emplace_back(conversationMessageJson(row));
    return answer;
}

// Used both for an id that cannot be parsed and for one that finds no live message here, so the
// client sees one error for either.
ApiError replyTargetNotFound() {
    return {verb::status::bad_request,
            std::string(messages::error_code::kReplyTargetNotFound),
            "The message being answered is not in this conversation.",
            {{"field", "replyToMessageId"}}};
}

// Handlers are const and keep no state between requests; whatever a request needs is loaded into
// locals.
class MessageRoutes {
  public:
    explicit MessageRoutes(const ConversationDomain& domain) : domain_(domain) {}

    HandlerResult page(Request& request) const {
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        // Channel history's paging, so both timelines page alike.
        auto query = messages::pageQuery(request);
        if (!query) return std::unexpected(query.error());

        // One more than asked tells whether older messages remain.
        auto rows = domain_.messages->olderThan(conversation->id, query->before, query->limit + 1);
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        // With a limit of 50 the query asks for 51 rows: 51 back means more remain, 50 or fewer
        // means this page reaches the start. std::cmp_greater compares by value even if one side
        // is signed and the other unsigned.
        const bool hasMore = std::cmp_greater(rows->size(), query->limit);
        // Rows come oldest first, so the surplus row is the front one. Dropping the back instead
        // would lose the newest message of the page and leave a gap in the timeline.
        if (hasMore) rows->erase(rows->begin());
        // Stays null for an empty page. It is read after the surplus row is gone, so it names the
        // oldest message actually sent, and a next page older than it starts with the dropped row.
        boost::json::value oldestId = nullptr;
        if (!rows->empty()) oldestId = boost::json::value(http::idToString(rows->front().id));
        return Response::json(boost::json::object{
            {"messages", messagesArray(*rows)}, {"hasMore", hasMore}, {"oldestId", oldestId}});
    }

    HandlerResult context(Request& request) const {
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        auto sides = messages::contextQuery(request);
        if (!sides) return std::unexpected(sides.error());
        // Resolved before its neighbours are queried: a deleted message, or one of another
        // conversation, answers not found rather than a context without its centre.
        auto target = pathMessage(request, conversation->id);
        if (!target) return std::unexpected(target.error());

        // One extra row is requested on this side, as in paging, to learn whether older messages
        // remain. The newer side asks for exactly its count, because the answer carries no
        // matching flag for it.
        auto older = domain_.messages->olderThan(conversation->id, target->id, sides->before + 1);
        if (!older) return std::unexpected(storageFailed(older.error()));
        auto newer = domain_.messages->newerThan(conversation->id, target->id, sides->after);
        if (!newer) return std::unexpected(storageFailed(newer.error()));
        const bool hasOlder = std::cmp_greater(older->size(), sides->before);
        if (hasOlder) older->erase(older->begin());
        // Copied out first, because the row is moved from on the next line while the answer still
        // needs the id.
        const auto targetId = target->id;
        // Appending the target and then the newer rows keeps the list oldest first without
        // sorting: older 7, 8, target 9 and newer 10, 11 become 7 to 11.
        older->push_back(std::move(*target));
        older->insert(older->end(), std::make_move_iterator(newer->begin()),
                      std::make_move_iterator(newer->end()));
        return Response::json(boost::json::object{{"messages", messagesArray(*older)},
                                                  {"hasOlder", hasOlder},
                                                  {"messageId", http::idToString(targetId)}});
    }

    HandlerResult send(Request& request) const {
        const auto userId = request.callerId();
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        // Asked before the body is read, so a caller who may not write here gets that refusal even
        // when the body is malformed too.
        if (auto open = domain_.contacts->mayWriteIn(*conversation, userId); !open)
            return std::unexpected(open.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        // Accepted for the client's sake; conversation link previews are not stored yet.
        if (auto suppress = http::optionalBool(*body, "suppressLinkPreview"); !suppress)
            return std::unexpected(suppress.error());
        auto content = messages::readContent(*body, false);
        if (!content) return std::unexpected(content.error());
        auto replyTo = replyTarget(*body, conversation->id);
        if (!replyTo) return std::unexpected(replyTo.error());

        auto created = domain_.messages->create({conversation->id, userId, std::move(*content), *replyTo,
                                                 http::formatIsoTime(std::chrono::system_clock::now())});
        if (!created) return std::unexpected(storageFailed(created.error()));
        // Built from the row that storage returned, and used for both the announcement and the
        // answer, so the sender and the other members see the same message.
        auto json = conversationMessageJson(*created);
        domain_.announcer->messageCreated(*conversation, *created, json);
        return Response::json(json, verb::status::created);
    }

    // The author, while they may still write here: rewriting is writing.
    HandlerResult edit(Request& request) const {
        const auto userId = request.callerId();
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        // Authorship comes before the right to write, so someone else's message is refused as such
        // whatever the contact rules say.
        auto message = authoredTarget(request, *conversation);
        if (!message) return std::unexpected(message.error());
        if (auto open = domain_.contacts->mayWriteIn(*conversation, userId); !open)
            return std::unexpected(open.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        if (auto suppress = http::optionalBool(*body, "suppressLinkPreview"); !suppress)
            return std::unexpected(suppress.error());
        auto content = messages::readContent(*body, false);
        if (!content) return std::unexpected(content.error());
        // Unchanged content ends here: no new edit time is stored and nobody is notified. The
        // permission and body checks above still apply.
        if (*content == message->content) return Response::json(conversationMessageJson(*message));

        auto edited = domain_.messages->edit(conversation->id, message->id, *content,
                                             http::formatIsoTime(std::chrono::system_clock::now()));
        if (!edited) return std::unexpected(storageFailed(edited.error()));
        if (!*edited) return std::unexpected(messages::messageNotFound());  // deleted meanwhile
        auto json = conversationMessageJson(**edited);
        domain_.announcer->announce(conversation->memberIds(), "ConversationMessageUpdated", json);
        announceIfLast(*conversation, message->id);
        return Response::json(json);
    }

    // The author only: conversations have no moderators.
    HandlerResult remove(Request& request) const {
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        // Unlike editing, deleting does not ask mayWriteIn, so authors can still remove their
        // messages from a conversation they may no longer write in.
        auto message = authoredTarget(request, *conversation);
        if (!message) return std::unexpected(message.error());
        auto deleted = domain_.messages->markDeleted(conversation->id, message->id);
        if (!deleted) return std::unexpected(storageFailed(deleted.error()));
        if (!*deleted) return std::unexpected(messages::messageNotFound());  // deleted meanwhile
        domain_.announcer->announce(conversation->memberIds(), "ConversationMessageDeleted",
                                    {{"conversationId", http::idToString(conversation->id)},
                                     {"messageId", http::idToString(message->id)}});
        // Works because the conversation was loaded before the deletion and still names this
        // message as its last. A freshly loaded row would already name the one before it, and the
        // inbox update would be skipped.
        announceIfLast(*conversation, message->id);
        return Response::noContent();
    }

  private:
    // The search is limited to the given conversation, so a valid id belonging to another
    // conversation answers not found, just like a malformed one.
    std::expected<ConversationMessageRow, ApiError> pathMessage(const Request& request,
                                                                std::int64_t conversationId) const {
        const auto messageId = http::idFromString(request.pathParam("messageId"));
        if (!messageId) return std::unexpected(messages::messageNotFound());
        auto found = domain_.messages->find(conversationId, *messageId);
        if (!found) return std::unexpected(storageFailed(found.error()));
        if (!*found) return std::unexpected(messages::messageNotFound());
        return std::move(**found);
    }

    std::expected<ConversationMessageRow, ApiError> authoredTarget(
        const Request& request, const ConversationRow& conversation) const {
        auto message = pathMessage(request, conversation.id);
        // The author is compared only when a message was found; an error from pathMessage falls
        // through and is returned unchanged.
        if (message && message->authorId != request.callerId())
            return std::unexpected(notAllowed("Only the author can change this message."));
        return message;
    }

    // Has three outcomes: an error, an empty optional when the message answers nothing, or the id
    // of a live message in this conversation.
    std::expected<std::optional<std::int64_t>, ApiError> replyTarget(const boost::json::object& body,
                                                                     std::int64_t conversationId) const {
        auto text = http::optionalString(body, "replyToMessageId");
        if (!text) return std::unexpected(text.error());
        // An empty optional here is a success value, not an error: send then stores a message
        // without a quote.
        if (!*text) return std::nullopt;
        const auto id = http::idFromString(**text);
        if (!id) return std::unexpected(replyTargetNotFound());
        auto found = domain_.messages->find(conversationId, *id);
        if (!found) return std::unexpected(storageFailed(found.error()));
        if (!*found) return std::unexpected(replyTargetNotFound());
        return id;
    }

    // The inbox shows the last message, so changing it changes the summary.
    void announceIfLast(const ConversationRow& conversation, std::int64_t messageId) const {
        // A conversation whose messages are all deleted has no lastMessage, hence the test before
        // its id is read.
        if (conversation.lastMessage && conversation.lastMessage->id == messageId)
            domain_.announcer->updated(conversation.id, conversation.memberIds());
    }

    // A copy of the struct, so the argument given at registration need not outlive the handlers.
    ConversationDomain domain_;
};

}  // namespace

// The lambdas share ownership of one MessageRoutes, which therefore lives as long as the router
// keeps any of them.
void registerMessageRoutes(app::AppContext& context, const ConversationDomain& domain) {
    auto routes = std::make_shared<MessageRoutes>(domain);
    auto& router = context.router;
    router.add(verb::verb::get, "/api/conversations/:conversationId/messages",
               [routes](Request& r) { return routes->page(r); });
    router.add(verb::verb::get, "/api/conversations/:conversationId/messages/:messageId/context",
               [routes](Request& r) { return routes->context(r); });
    router.add(verb::verb::post, "/api/conversations/:conversationId/messages",
               [routes](Request& r) { return routes->send(r); });
    router.add(verb::verb::patch, "/api/conversations/:conversationId/messages/:messageId",
               [routes](Request& r) { return routes->edit(r); });
    router.add(verb::verb::delete_, "/api/conversations/:conversationId/messages/:messageId",
               [routes](Request& r) { return routes->remove(r); });
}

}  // namespace parlune::service::conversations
