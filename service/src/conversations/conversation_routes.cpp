/*
 * Serves the conversations themselves: listing, reading, opening a direct one, creating groups,
 * adding members and renaming. The writing handlers follow one path: check the caller and the
 * input, store the change, load the conversation again, announce it to its members and answer with
 * its summary. Loading again matters because the storage calls return no full row, and both the
 * announcement and the summary must show the new state. It also provides openForCaller, through
 * which the message handlers find their conversation.
 */
#include "conversations/conversation_routes.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <chrono>

#include "conversations/conversation_errors.h"
#include "conversations/conversation_input.h"
#include "conversations/conversation_json.h"
#include "conversations/conversation_lookup.h"
#include "http/json_util.h"

namespace parlune::service::conversations {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

std::string now() {
    return http::formatIsoTime(std::chrono::system_clock::now());
}

// Holds no state of its own between requests, so a single instance can stand behind all the routes
// registered below.
class ConversationRoutes {
  public:
    ConversationRoutes(const ConversationDomain& domain, const app::ServiceRegistry& services)
        : domain_(domain), services_(services) {}

    // A caller without conversations gets an empty array, not an error. The order is the one the
    // repository gives.
    HandlerResult list(Request& request) const {
        auto conversations = domain_.conversations->listForMember(request.callerId());
        if (!conversations) return std::unexpected(storageFailed(conversations.error()));
        boost::json::array summaries;
        summaries.reserve(conversations->size());
        for (const auto& conversation : *conversations)
            summaries.emplace_back(summaryJson(conversation, services_));
        return Response::json(summaries);
    }

    HandlerResult get(Request& request) const {
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        return Response::json(summaryJson(*conversation, services_));
    }

    // The pair's conversation when they have one, whatever happened since; otherwise a new one, if the
    // contact rules let the caller write to the other.
    HandlerResult openDirect(Request& request) const {
        const auto userId = request.callerId();
        const auto otherId = http::idFromString(request.pathParam("userId"));
        // A malformed user id gets the same answer as a user who cannot be reached, rather than a
        // separate format error.
        if (!otherId) return std::unexpected(userUnavailable());
        auto existing = domain_.conversations->findDirect(userId, *otherId);
        if (!existing) return std::unexpected(storageFailed(existing.error()));
        // Nothing changed, so this path announces nothing and answers ok instead of created.
        if (*existing) return answer(**existing, userId, verb::status::ok);

        if (auto allowed = domain_.contacts->mayOpenDirect(userId, *otherId); !allowed)
            return std::unexpected(allowed.error());
        // Two requests may both get past the lookup above. The repository makes a conversation
        // only when the pair has none, so both end up with the same one.
        auto opened = domain_.conversations->openDirect(userId, *otherId, now());
        if (!opened) return std::unexpected(storageFailed(opened.error()));
        auto conversation = load(*opened, userId);
        if (!conversation) return std::unexpected(conversation.error());
        domain_.announcer->updated(conversation->id, conversation->memberIds());
        return Response::json(summaryJson(*conversation, services_), verb::status::created);
    }

    HandlerResult createGroup(Request& request) const {
        const auto userId = request.callerId();
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto memberIds = readUserIds(*body, "memberUserIds", userId);
        if (!memberIds) return std::unexpected(memberIds.error());
        if (memberIds->empty()) return std::unexpected(nobodyToAdd("memberUserIds"));
        // The owner is not in the list but takes a place, hence the added one. If the limit were
        // 10, nine ids would pass and ten would be refused.
        if (memberIds->size() + 1 > kMaxGroupMembers) return std::unexpected(groupTooLarge("memberUserIds"));
        auto name = readOptionalGroupName(*body);
        if (!name) return std::unexpected(name.error());
        if (auto allowed = domain_.contacts->mayAddToGroup(userId, *memberIds); !allowed)
            return std::unexpected(allowed.error());
        return startGroup(userId, *memberIds, *name);
    }

    // A group's owner adds people to it. Adding to a direct conversation starts a new group of both
    // members and the added people instead: the direct line stays as it was.
    HandlerResult addMembers(Request& request) const {
        const auto userId = request.callerId();
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        const bool isGroup = conversation->type == ConversationType::group;
        // Ownership matters only for groups; in a direct conversation either member may start the
        // larger group.
        if (isGroup && !conversation->isOwnedBy(userId))
            return std::unexpected(notAllowed("Only the group's owner can add people."));
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto added = readUserIds(*body, "userIds", userId);
        if (!added) return std::unexpected(added.error());
        // Must come before the checks below, so that existing members are not counted twice. With
        // members 1, 2, 3 and a request for 3 and 4, only 4 remains and the total is 4, not 5.
        std::erase_if(*added, [&](std::int64_t id) { return conversation->hasMember(id); });
        // Also reached when the request named people but all of them were members already.
        if (added->empty()) return std::unexpected(nobodyToAdd("userIds"));
        if (conversation->members.size() + added->size() > kMaxGroupMembers)
            return std::unexpected(groupTooLarge("userIds"));
        auto name = readOptionalGroupName(*body);
        if (!name) return std::unexpected(name.error());
        if (auto allowed = domain_.contacts->mayAddToGroup(userId, *added); !allowed)
            return std::unexpected(allowed.error());

        // From here the two kinds part. The direct case additionally needs the right to write in
        // the old conversation, so a caller who lost it cannot pull the other person into a group.
        if (!isGroup) {
            if (auto open = domain_.contacts->mayWriteIn(*conversation, userId); !open)
                return std::unexpected(open.error());
            std::vector<std::int64_t> others;
            // The caller is left out because startGroup takes them as owner. If 1 adds 3 to a
            // direct conversation with 2, others becomes 2, 3 and the group has 1, 2 and 3.
            for (const auto id : conversation->memberIds())
                if (id != userId) others.push_back(id);
            others.insert(others.end(), added->begin(), added->end());
            return startGroup(userId, others, *name);
        }

        auto stored =
            domain_.conversations->addToGroup(conversation->id, *added, *name, kMaxGroupMembers, now());
        // A storage error and a refusal are separate outcomes. The limit goes into the storage
        // call as well because the member count checked above may be out of date by now.
        if (!stored) return std::unexpected(storageFailed(stored.error()));
        // Someone else's addition got in first.
        if (!*stored) return std::unexpected(groupTooLarge("userIds"));
        // The row loaded at the start lacks the new people; announcing with its memberIds would
        // leave them out.
        auto grown = load(conversation->id, userId);
        if (!grown) return std::unexpected(grown.error());
        domain_.announcer->updated(grown->id, grown->memberIds());
        // Gets the filtered list, so those who were already in the group are not reported as
        // added.
        domain_.announcer->membersAdded(*grown, userId, *added);
        return Response::json(summaryJson(*grown, services_));
    }

    HandlerResult rename(Request& request) const {
        const auto userId = request.callerId();
        auto conversation = openForCaller(*domain_.conversations, request);
        if (!conversation) return std::unexpected(conversation.error());
        // Direct conversations are refused here along with groups the caller does not own, before
        // the body is read.
        if (conversation->type != ConversationType::group || !conversation->isOwnedBy(userId))
            return std::unexpected(notAllowed("Only the group's owner can rename it."));
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto name = readGroupName(*body);
        if (!name) return std::unexpected(name.error());
        if (auto ok = domain_.conversations->rename(conversation->id, *name, now()); !ok)
            return std::unexpected(storageFailed(ok.error()));
        auto renamed = load(conversation->id, userId);
        if (!renamed) return std::unexpected(renamed.error());
        domain_.announcer->updated(renamed->id, renamed->memberIds());
        return Response::json(summaryJson(*renamed, services_));
    }

  private:
    // A new group owned by `ownerId` with `memberIds`, each of whom is told they were added.
    HandlerResult startGroup(std::int64_t ownerId, const std::vector<std::int64_t>& memberIds,
                             const std::optional<std::string>& name) const {
        // The group is stored before anything is announced, so a failure here leaves nobody
        // notified of a group that does not exist.
        auto created = domain_.conversations->createGroup(ownerId, memberIds, name, now());
        if (!created) return std::unexpected(storageFailed(created.error()));
        auto group = load(*created, ownerId);
        if (!group) return std::unexpected(group.error());
        domain_.announcer->updated(group->id, group->memberIds());
        domain_.announcer->membersAdded(*group, ownerId, memberIds);
        return Response::json(summaryJson(*group, services_), verb::status::created);
    }

    // Reads through the membership check again, so if the user is no longer in the conversation by
    // then, the answer is not found even though the write before it succeeded.
    std::expected<ConversationRow, ApiError> load(std::int64_t conversationId, std::int64_t userId) const {
        auto conversation = domain_.conversations->findForMember(conversationId, userId);
        if (!conversation) return std::unexpected(storageFailed(conversation.error()));
        if (!*conversation) return std::unexpected(conversationNotFound());
        return std::move(**conversation);
    }

    // Answers with the summary of a conversation known only by its id, under the status the caller
    // chooses.
    HandlerResult answer(std::int64_t conversationId, std::int64_t userId, verb::status status) const {
        auto conversation = load(conversationId, userId);
        if (!conversation) return std::unexpected(conversation.error());
        return Response::json(summaryJson(*conversation, services_), status);
    }

    ConversationDomain domain_;
    // A reference, not a copy: the registry must outlive the registered handlers.
    const app::ServiceRegistry& services_;
};

}  // namespace

// Depends on the route pattern naming its parameter conversationId; the routes of both
// conversations and messages that call it do so.
std::expected<ConversationRow, http::ApiError> openForCaller(ConversationRepository& conversations,
                                                             const http::Request& request) {
    return openForMember(conversations, request.pathParam("conversationId"), request.callerId());
}

// The lambdas share one ConversationRoutes and keep it alive after this function returns.
void registerConversationRoutes(app::AppContext& context, const ConversationDomain& domain) {
    auto routes = std::make_shared<ConversationRoutes>(domain, context.services);
    auto& router = context.router;
    router.add(verb::verb::get, "/api/conversations", [routes](Request& r) { return routes->list(r); });
    router.add(verb::verb::get, "/api/conversations/:conversationId",
               [routes](Request& r) { return routes->get(r); });
    router.add(verb::verb::post, "/api/conversations/direct/:userId",
               [routes](Request& r) { return routes->openDirect(r); });
    router.add(verb::verb::post, "/api/conversations/group",
               [routes](Request& r) { return routes->createGroup(r); });
    router.add(verb::verb::post, "/api/conversations/:conversationId/members",
               [routes](Request& r) { return routes->addMembers(r); });
    router.add(verb::verb::patch, "/api/conversations/:conversationId",
               [routes](Request& r) { return routes->rename(r); });
}

}  // namespace parlune::service::conversations
