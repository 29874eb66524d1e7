/*
 * Answers who is in a conversation's call and lets a member ring the others. Both handlers first
 * open the conversation for the caller and hand back that error unchanged. ping then checks that
 * calling is allowed, spends from the rate limiter, and goes through the other members with a hub
 * event and a stored notification. One CallRoutes object serves both routes, so the ping counts
 * last as long as the routes do.
 */
#include <boost/json/array.hpp>
#include <chrono>
#include <iostream>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "notifications/notification_delivery.h"
#include "voice/voice_admission.h"
#include "voice/voice_routes.h"

namespace parlune::service::voice {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

class CallRoutes {
  public:
    explicit CallRoutes(const VoiceDomain& domain)
        : domain_(domain), pings_(domain.options.pingsPerConversation) {}

    HandlerResult participants(Request& request) const {
        auto conversation = conversations::openForMember(
            *domain_.conversations, request.pathParam("conversationId"), request.callerId());
        if (!conversation) return std::unexpected(conversation.error());
        // The roster's presence is keyed by room, so the conversation id is wrapped as a
        // conversation room first.
        return Response::json(participantsJson(
            domain_.roster->presence().participants(VoiceRoom::conversation(conversation->id))));
    }

    // Invites the other members into the call: the hub event and a notification for each of them.
    HandlerResult ping(Request& request) {
        const auto userId = request.callerId();
        auto conversation =
            conversations::openForMember(*domain_.conversations, request.pathParam("conversationId"), userId);
        if (!conversation) return std::unexpected(conversation.error());
        if (auto open = mayCallIn(*domain_.contacts, *conversation, userId); !open)
            return std::unexpected(open.error());
        // The key joins caller and conversation: with ids written as 7 and 12 it is "7:12",
        // counted apart from the same caller's pings elsewhere. Consuming after the two checks
        // above means a refused call uses up no allowance.
        if (auto allowed =
                pings_.consume(http::idToString(userId) + ':' + http::idToString(conversation->id));
            !allowed)
            return std::unexpected(ApiError::rateLimited(allowed.error().count()));

        // Taken from the members already loaded; it stays unset if none of them has the caller's
        // id.
        std::optional<std::string> actorName;
        for (const auto& member : conversation->members)
            if (member.person.id == userId) actorName = member.person.displayName;
        const boost::json::array arguments{boost::json::object{
            {"conversationId", http::idToString(conversation->id)},
            {"conversationName", http::nullableText(conversation->name)},
            {"actorUserId", http::idToString(userId)},
            {"actorDisplayName", http::nullableText(actorName)},
        }};
        // Content and time are built once, before the loop, so all recipients get the same
        // notification with the same timestamp.
        notifications::NotificationContent content;
        content.type = "conversation_voice_ping";
        content.actorId = userId;
        content.conversationId = conversation->id;
        content.conversationName = conversation->name;
        const auto now = http::formatIsoTime(std::chrono::system_clock::now());

        // A failed delivery does not end the loop. If the first of three recipients fails, the
        // other two are still served and the request then answers with that error; a later failure
        // replaces an earlier one.
        std::optional<db::DbError> failure;
        for (const auto& member : conversation->members) {
            const auto memberId = member.person.id;
            if (memberId == userId) continue;
            if (domain_.hub) {
                domain_.hub->publisher().publishToUser(http::idToString(memberId),
                                                       "ConversationVoicePingReceived", arguments);
            }
            // Hub and notifications are independent: without a notification store the event above
            // has still gone out, and without a hub the delivery gets a null hub pointer.
            if (!domain_.notifications) continue;
            auto delivered = notifications::deliverNotification(*domain_.notifications, domain_.hub.get(),
                                                                memberId, content, now);
            if (!delivered) failure = delivered.error();
        }
        // The others heard it on the hub; a notification that could not be stored is still a failure.
        if (failure) return std::unexpected(db::apiFailure("voice", *failure));
        return Response::noContent();
    }

  private:
    VoiceDomain domain_;
    // Consuming changes the limiter, which is why ping is not const while participants is.
    auth::SlidingWindowLimiter pings_;
};

}  // namespace

void registerCallRoutes(app::AppContext& context, const VoiceDomain& domain) {
    auto routes = std::make_shared<CallRoutes>(domain);
    context.router.add(verb::verb::get, "/api/conversations/:conversationId/voice/participants",
                       [routes](Request& r) { return routes->participants(r); });
    context.router.add(verb::verb::post, "/api/conversations/:conversationId/voice/ping",
                       [routes](Request& r) { return routes->ping(r); });
}

}  // namespace parlune::service::voice
