/*
 * Handles a request to move a server member into another voice channel by asking that member's
 * client over the hub; the roster is only read here. move runs a chain of checks and returns the
 * first error: caller, body, target member, rank, destination, current channel, and last the
 * member's own rights in the destination. The helpers return the records they checked, so move
 * works with the same rows the permissions were tested on.
 */
#include <boost/json/array.hpp>

#include "db/api_failure.h"
#include "http/json_util.h"
#include "servers/role_hierarchy.h"
#include "servers/route_support.h"
#include "voice/error_codes.h"
#include "voice/voice_routes.h"

namespace parlune::service::voice {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

ApiError refusal(verb::status status, std::string_view code, std::string message) {
    return {status, std::string(code), std::move(message), {}};
}

// Rank refusals use this too, so the metadata names MoveMembers even when rank, not the
// permission, stood in the way.
ApiError moveForbidden(std::string message) {
    auto error = ApiError::forbidden(std::move(message));
    error.metadata["permission"] = "MoveMembers";
    return error;
}

class MoveRoute {
  public:
    explicit MoveRoute(const VoiceDomain& domain) : domain_(domain) {}

    // Asks a member's client to switch voice channels (VoiceChannelMoveRequested to that member only;
    // their client leaves and joins). The mover needs MoveMembers where the member is and where they
    // go, and must stand above them; the member must be allowed into the channel they are moved to.
    HandlerResult move(Request& request) const {
        auto caller = servers::callerIn(*domain_.permissions, request);
        if (!caller) return std::unexpected(caller.error());
        const auto serverId = caller->serverId();
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto channelText = http::requireString(*body, "channelId");
        if (!channelText) return std::unexpected(channelText.error());

        auto target = memberOf(serverId, request.pathParam("userId"));
        if (!target) return std::unexpected(target.error());
        // Rank is settled before either channel is looked up, so a mover who may not touch this
        // member learns nothing about the channels.
        if (auto ranked = mayMove(*caller, *target); !ranked) return std::unexpected(ranked.error());

        auto to = targetChannel(*caller, *channelText);
        if (!to) return std::unexpected(to.error());
        // The lookup takes only the user, so the seat may be in another server or in a
        // conversation call; sourceChannel sorts those out.
        const auto seat = domain_.roster->seatOf(target->userId());
        auto from = sourceChannel(*caller, seat);
        if (!from) return std::unexpected(from.error());
        // These are the moved member's rights in the destination, not the mover's. A missing
        // ViewChannel is reported as Connect as well.
        const auto targetHas = target->inChannel(*to);
        if (!servers::allows(targetHas, "ViewChannel") || !servers::allows(targetHas, "Connect")) {
            auto error = ApiError::forbidden("The member may not connect to that voice channel.");
            error.metadata["permission"] = "Connect";
            return std::unexpected(error);
        }
        // Nothing to ask for when the member is already there. Placed after the checks, so this
        // success goes only to a mover who was allowed to make the move.
        if (from->id == to->id) return Response::noContent();

        if (domain_.hub) {
            domain_.hub->publisher().publishToUser(
                http::idToString(target->userId()), "VoiceChannelMoveRequested",
                boost::json::array{boost::json::object{{"serverId", http::idToString(serverId)},
                                                       {"fromChannelId", http::idToString(from->id)},
                                                       {"toChannelId", http::idToString(to->id)}}});
        }
        // The answer says that the checks passed, not that the member has moved: that is up to
        // their client.
        return Response::noContent();
    }

  private:
    std::expected<servers::MemberPermissions, ApiError> memberOf(std::int64_t serverId,
                                                                 std::string_view userIdText) const {
        // An id that does not parse and a user who is not a member of the server share this error.
        const auto notFound =
            refusal(verb::status::not_found, error_code::kMemberNotFound, "The member was not found.");
        const auto userId = http::idFromString(userIdText);
        if (!userId) return std::unexpected(notFound);
        auto member = domain_.permissions->forMember(serverId, *userId);
        // The result has two layers: the outer one fails when the database does, the inner one is
        // empty when there is no such member.
        if (!member) return std::unexpected(db::apiFailure("voice", member.error()));
        if (!*member) return std::unexpected(notFound);
        return std::move(**member);
    }

    // One's own move needs only the permission; anyone else must rank strictly below the mover, and
    // nobody but the owner acts on the owner.
    std::expected<void, ApiError> mayMove(const servers::MemberPermissions& caller,
                                          const servers::MemberPermissions& target) const {
        // Both cases return before the roles are loaded, so they need no further database read.
        // This must come before the owner check below, or owners could not move themselves.
        if (caller.userId() == target.userId() || caller.isOwner()) return {};
        if (target.isOwner())
            return std::unexpected(moveForbidden("The owner of the server cannot be moved."));
        auto roles = domain_.members->roles(caller.serverId());
        if (!roles) return std::unexpected(db::apiFailure("voice", roles.error()));
        // No owner is left at this point, as either side being one was settled above, so only role
        // ranks decide. Both ranks are computed from the same list of roles.
        const servers::RoleActor actor{false, caller.server, servers::rankOf(caller.subject.roleIds, *roles)};
        if (!servers::outranks(actor, servers::rankOf(target.subject.roleIds, *roles)))
            return std::unexpected(moveForbidden("You can only move members below your top role."));
        return {};
    }

    // A channel of this server that the mover may see answers; any other "not found".
    std::expected<servers::ChannelRow, ApiError> targetChannel(const servers::MemberPermissions& caller,
                                                               const std::string& channelText) const {
        // Shared by an unreadable id, an unknown channel, one of another server and one the mover
        // cannot see, so the answer does not reveal that a hidden channel exists.
        const auto notFound = refusal(verb::status::not_found, error_code::kMoveTargetChannelNotFound,
                                      "The voice channel to move to was not found.");
        const auto channelId = http::idFromString(channelText);
        if (!channelId) return std::unexpected(notFound);
        auto channel = domain_.channels->findChannel(*channelId);
        if (!channel) return std::unexpected(db::apiFailure("voice", channel.error()));
        // The lookup goes by channel id alone, so this comparison is what keeps a request for
        // server 1 from naming a channel of server 2.
        if (!*channel || (*channel)->serverId != caller.serverId()) return std::unexpected(notFound);
        const auto held = caller.inChannel(**channel);
        if (!servers::allows(held, "ViewChannel")) return std::unexpected(notFound);
        // Type and MoveMembers are checked only after ViewChannel, because their errors admit that
        // the channel exists: a visible text channel gives a bad request, a hidden one "not
        // found".
        if ((*channel)->type != "voice") {
            return std::unexpected(refusal(verb::status::bad_request, error_code::kMoveTargetChannelInvalid,
                                           "Members can only be moved into a voice channel."));
        }
        if (!servers::allows(held, "MoveMembers"))
            return std::unexpected(moveForbidden("You may not move members into that channel."));
        return std::move(**channel);
    }

    // The voice channel of this server the member is in, as far as the mover can see.
    std::expected<servers::ChannelRow, ApiError> sourceChannel(const servers::MemberPermissions& caller,
                                                               const std::optional<Seat>& seat) const {
        // Also the answer when the member sits in a channel the mover cannot see, so the mover
        // does not learn of it.
        const auto notInVoice = refusal(verb::status::conflict, error_code::kMoveTargetMemberNotInVoice,
                                        "The member is not in a voice channel of this server.");
        // The scope must be tested before the lookup below: only for a channel room is the room's
        // id a channel id.
        if (!seat || seat->room.scope != RoomScope::channel || seat->room.serverId != caller.serverId())
            return std::unexpected(notInVoice);
        auto channel = domain_.channels->findChannel(seat->room.id);
        if (!channel) return std::unexpected(db::apiFailure("voice", channel.error()));
        if (!*channel) return std::unexpected(notInVoice);
        const auto held = caller.inChannel(**channel);
        if (!servers::allows(held, "ViewChannel")) return std::unexpected(notInVoice);
        // Reached only for a channel the mover can see, so this error may say that the member is
        // in one.
        if (!servers::allows(held, "MoveMembers"))
            return std::unexpected(moveForbidden("You may not move members out of that channel."));
        return std::move(**channel);
    }

    // A copy, so the route does not depend on the lifetime of the object passed at registration.
    VoiceDomain domain_;
};

}  // namespace

void registerMoveRoute(app::AppContext& context, const VoiceDomain& domain) {
    // The closure shares ownership of the route, which keeps it alive after this function returns.
    // move is const, so requests leave nothing behind in it.
    auto route = std::make_shared<MoveRoute>(domain);
    context.router.add(verb::verb::put, "/api/servers/:serverId/members/:userId/voice-channel",
                       [route](Request& r) { return route->move(r); });
}

}  // namespace parlune::service::voice
