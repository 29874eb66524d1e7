#include "voice/voice_domain.h"

#include <iostream>
#include <stdexcept>

#include "http/json_util.h"
#include "media/media_presence.h"
#include "servers/member_departures.h"
#include "servers/voice_occupancy.h"
#include "voice/media_endpoint.h"
#include "voice/voice_routes.h"

namespace parlune::service::voice {
namespace {

// With the embedded media service, its connection reports end seats that were left without a leave.
// A real LiveKit deployment reports nothing here: seats then follow the join and leave requests alone.
void watchMediaConnections(app::AppContext& context, const std::shared_ptr<VoiceRoster>& roster,
                           StaleTimeouts timeouts) {
    auto media = context.services.find<media::MediaPresence>();
    if (!media) return;
    auto watch = std::make_shared<StalePresenceWatch>(
        context.io, timeouts,
        [weak = std::weak_ptr<VoiceRoster>(roster)](std::int64_t userId, std::uint64_t admission) {
            if (auto live = weak.lock()) live->expire(userId, admission);
        });
    roster->observeWith(watch);
    media->events.connected = [watch](const std::string& room, const std::string& identity) {
        watch->connected(room, identity);
    };
    media->events.disconnected = [watch](const std::string& room, const std::string& identity) {
        watch->disconnected(room, identity);
    };
    context.shutdown.subscribe([weak = std::weak_ptr<StalePresenceWatch>(watch)] {
        if (auto live = weak.lock()) live->stop();
    });
}

// With the embedded media service, only a member who holds the seat gets into a room's media, however
// long their token lasts, and a seat that ends takes its connections with it. The end is asked for under
// the roster's lock, so it comes before anything a later join of the same room sets off.
void keepMediaToSeats(app::AppContext& context, const std::shared_ptr<VoiceRoster>& roster) {
    auto media = context.services.find<media::MediaPresence>();
    if (!media) return;
    media->holdsSeat = [weak = std::weak_ptr<const VoiceRoster>(roster)](const std::string& room,
                                                                         const std::string& identity) {
        const auto userId = http::idFromString(identity);
        const auto live = weak.lock();
        if (!userId || !live) return false;
        const auto seat = live->seatOf(*userId);
        return seat && seat->room.name() == room;
    };
    roster->onSeatEnded([media](const Seat& seat) {
        if (media->endConnections)
            media->endConnections(seat.room.name(), http::idToString(seat.participant.userId));
    });
}

// Whoever loses a server loses their seat in its voice channels. Removal from a conversation will do
// the same through VoiceRoster::removeFromConversation once conversations can lose members.
void followDepartures(app::AppContext& context, const std::shared_ptr<VoiceRoster>& roster) {
    auto departures = context.services.find<servers::MemberDepartures>();
    if (!departures) return;
    departures->subscribe([roster](std::int64_t serverId, const std::vector<std::int64_t>& userIds) {
        for (const auto userId : userIds) roster->removeFromServer(serverId, userId);
    });
}

// The servers domain's voice-state snapshot asks here who is in each channel.
class RosterOccupancy final : public servers::VoiceOccupancy {
  public:
    explicit RosterOccupancy(std::shared_ptr<const VoiceRoster> roster) : roster_(std::move(roster)) {}

    std::map<std::int64_t, boost::json::array> occupants(std::int64_t serverId) const override {
        std::map<std::int64_t, boost::json::array> occupants;
        for (const auto& [room, participants] : roster_->presence().channelsOf(serverId))
            occupants.emplace(room.id, participantsJson(participants));
        return occupants;
    }

  private:
    std::shared_ptr<const VoiceRoster> roster_;
};

void registerVoice(app::AppContext& context, const VoiceOptions& options) {
    VoiceDomain domain{
        .options = options,
        .roster = nullptr,
        .directory = makeSqliteVoiceDirectory(context.database),
        .access = context.services.find<servers::ChannelAccessResolver>(),
        .permissions = context.services.find<servers::PermissionEvaluator>(),
        .channels = context.services.find<servers::ChannelRepository>(),
        .members = context.services.find<servers::MemberRepository>(),
        .conversations = context.services.find<conversations::ConversationRepository>(),
        .contacts = context.services.find<conversations::ContactRules>(),
        .notifications = context.services.find<notifications::NotificationRepository>(),
        .hub = context.services.find<hub::HubService>(),
    };
    if (!domain.access || !domain.permissions || !domain.channels || !domain.members ||
        !domain.conversations || !domain.contacts)
        throw std::logic_error("the voice domain registers after the servers and conversations domains");
    domain.roster = std::make_shared<VoiceRoster>(
        makeInMemoryVoicePresence(), VoiceAnnouncer(domain.access, domain.directory, domain.hub));
    context.services.provide(domain.roster);
    context.services.provide<servers::VoiceOccupancy>(std::make_shared<RosterOccupancy>(domain.roster));
    watchMediaConnections(context, domain.roster, options.stale);
    keepMediaToSeats(context, domain.roster);
    followDepartures(context, domain.roster);

    registerRoomRoutes(context, domain);
    registerCallRoutes(context, domain);
    registerMoveRoute(context, domain);
    if (!mediaEndpoint(context.config)) {
        std::cerr << "[voice] no LiveKit key and secret (at least " << kMinimumLiveKitSecretBytes
                  << " bytes) are configured: voice joins are refused\n";
    }
}

}  // namespace

app::DomainSetup domainWith(VoiceOptions options) {
    return [options](app::AppContext& context) { registerVoice(context, options); };
}

void registerRoutes(app::AppContext& context) {
    registerVoice(context, VoiceOptions{});
}

}  // namespace parlune::service::voice
