/*
 * Serves the HTTP requests that seat a caller in a voice room and take them out again, for server
 * channels and for conversations. A join resolves the room for the caller, checks that they may
 * enter, takes their name and avatar, and ends in one shared step that seats them in the roster
 * and answers with a media token. A leave needs just the caller and the room id. The handlers keep
 * no changing state of their own: seats live in the roster that the voice domain shares.
 */
#include <algorithm>
#include <chrono>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "voice/error_codes.h"
#include "voice/voice_admission.h"
#include "voice/voice_routes.h"

namespace parlune::service::voice {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// Both joins answer with this when the caller's id yields no person: no user row for a channel, no
// entry among the members for a conversation.
ApiError accountGone() {
    return ApiError::unauthorized("The account of this session is no longer available.");
}

class RoomRoutes {
  public:
    RoomRoutes(const VoiceDomain& domain, const config::Config& config) : domain_(domain), config_(config) {}

    // Each check returns at once on failure, and the roster is touched last, so a refused join
    // leaves no seat behind.
    HandlerResult joinChannel(Request& request) const {
        const auto userId = request.callerId();
        auto access = openVoiceChannel(*domain_.access, request.pathParam("channelId"), userId);
        if (!access) return std::unexpected(access.error());
        // One clock reading serves both the timeout check and the token, so the two judge the same
        // moment.
        const auto now = std::chrono::system_clock::now();
        auto admission = admitToChannel(*access, *domain_.directory, userId, now);
        if (!admission) return std::unexpected(admission.error());
        auto person = domain_.directory->person(userId);
        // The outer result fails on a database error; the optional inside it is empty when the
        // user has no row. The two cases get different answers.
        if (!person) return std::unexpected(db::apiFailure("voice", person.error()));
        if (!*person) return std::unexpected(accountGone());
        return seat(*admission, {userId, (*person)->displayName, (*person)->avatarUrl}, now);
    }

    HandlerResult joinConversation(Request& request) const {
        const auto userId = request.callerId();
        auto conversation =
            conversations::openForMember(*domain_.conversations, request.pathParam("conversationId"), userId);
        if (!conversation) return std::unexpected(conversation.error());
        // The block check needs the loaded conversation, so it comes after the lookup and before
        // anything is seated.
        if (auto open = mayCallIn(*domain_.contacts, *conversation, userId); !open)
            return std::unexpected(open.error());
        // The loaded members already carry display name and avatar, so the caller is picked from
        // them without a second query.
        const auto self = std::ranges::find_if(
            conversation->members, [userId](const auto& member) { return member.person.id == userId; });
        if (self == conversation->members.end()) return std::unexpected(accountGone());
        return seat(admitToConversation(conversation->id),
                    {userId, self->person.displayName, self->person.avatarUrl},
                    std::chrono::system_clock::now());
    }

    // Leaving a room one is not in succeeds as well: a retried leave must not fail for good.
    HandlerResult leaveChannel(Request& request) const {
        const auto channelId = http::idFromString(request.pathParam("channelId"));
        if (!channelId) return std::unexpected(voiceChannelNotFound());
        // The path carries no server id and no lookup is made for one, so 0 fills its place.
        // Access is not checked here either, so a member who can no longer view the channel is not
        // turned away when leaving.
        domain_.roster->leave(request.callerId(), VoiceRoom::channel(*channelId, 0));
        return Response::noContent();
    }

    HandlerResult leaveConversation(Request& request) const {
        const auto conversationId = http::idFromString(request.pathParam("conversationId"));
        if (!conversationId) return std::unexpected(conversations::conversationNotFound());
        domain_.roster->leave(request.callerId(), VoiceRoom::conversation(*conversationId));
        return Response::noContent();
    }

  private:
    HandlerResult seat(const Admission& admission, const VoiceParticipant& participant,
                       std::chrono::system_clock::time_point now) const {
        // The endpoint is checked before the roster changes: without media settings the caller
        // gets a 503 and nobody is seated.
        const auto media = mediaEndpoint(config_);
        if (!media) {
            return std::unexpected(ApiError{verb::status::service_unavailable,
                                            std::string(error_code::kMediaUnavailable),
                                            "Voice is not available on this service.",
                                            {}});
        }
        // The join comes before presence is read for the answer, so the participant list reflects
        // the room after this change.
        domain_.roster->join(admission.room, participant);
        return Response::json(joinAnswer(*media, admission, participant,
                                         domain_.roster->presence().participants(admission.room), now,
                                         domain_.options.tokenLifetime));
    }

    // A copy, because the caller's domain object is a local of the registration; its shared
    // pointers keep the roster and repositories alive for the routes.
    VoiceDomain domain_;
    // Held by reference, so the configuration must outlive the registered routes.
    const config::Config& config_;
};

}  // namespace

void registerRoomRoutes(app::AppContext& context, const VoiceDomain& domain) {
    // The four route lambdas share ownership of this one handler object, which lives as long as
    // any of them does.
    auto routes = std::make_shared<RoomRoutes>(domain, context.config);
    context.router.add(verb::verb::post, "/api/channels/:channelId/voice/join",
                       [routes](Request& r) { return routes->joinChannel(r); });
    context.router.add(verb::verb::post, "/api/channels/:channelId/voice/leave",
                       [routes](Request& r) { return routes->leaveChannel(r); });
    context.router.add(verb::verb::post, "/api/conversations/:conversationId/voice/join",
                       [routes](Request& r) { return routes->joinConversation(r); });
    context.router.add(verb::verb::post, "/api/conversations/:conversationId/voice/leave",
                       [routes](Request& r) { return routes->leaveConversation(r); });
}

}  // namespace parlune::service::voice
