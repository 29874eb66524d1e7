#pragma once

// The voice routes, grouped by what they serve; voice_domain.cpp wires them.

#include <memory>

#include "app/app_context.h"
#include "conversations/contact_rules.h"
#include "conversations/conversation_repository.h"
#include "hub/hub_service.h"
#include "notifications/notification_repository.h"
#include "servers/channel_access.h"
#include "servers/channel_repository.h"
#include "servers/member_permissions.h"
#include "servers/member_repository.h"
#include "voice/voice_directory.h"
#include "voice/voice_domain.h"
#include "voice/voice_roster.h"

namespace parlune::service::voice {

struct VoiceDomain {
    VoiceOptions options;
    std::shared_ptr<VoiceRoster> roster;
    std::shared_ptr<VoiceDirectory> directory;
    std::shared_ptr<servers::ChannelAccessResolver> access;
    std::shared_ptr<servers::PermissionEvaluator> permissions;
    std::shared_ptr<servers::ChannelRepository> channels;
    std::shared_ptr<servers::MemberRepository> members;
    std::shared_ptr<conversations::ConversationRepository> conversations;
    std::shared_ptr<const conversations::ContactRules> contacts;
    std::shared_ptr<notifications::NotificationRepository> notifications;  // null: pings only on the hub
    std::shared_ptr<hub::HubService> hub;                                  // null: nothing is announced
};

// POST /api/channels/:channelId/voice/join and /leave, POST /api/conversations/:conversationId/voice/join
// and /leave.
void registerRoomRoutes(app::AppContext& context, const VoiceDomain& domain);
// GET /api/conversations/:conversationId/voice/participants and POST .../voice/ping.
void registerCallRoutes(app::AppContext& context, const VoiceDomain& domain);
// PUT /api/servers/:serverId/members/:userId/voice-channel.
void registerMoveRoute(app::AppContext& context, const VoiceDomain& domain);

}  // namespace parlune::service::voice
