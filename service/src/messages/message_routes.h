#pragma once

// The message routes, grouped by what they serve; messages_domain.cpp wires them.

#include <memory>

#include "app/app_context.h"
#include "hub/hub_service.h"
#include "messages/channel_gate.h"
#include "messages/message_repository.h"
#include "servers/channel_access.h"
#include "servers/channel_repository.h"
#include "servers/member_permissions.h"
#include "storage/upload_service.h"

namespace parlune::service::messages {

struct MessageDomain {
    std::shared_ptr<MessageRepository> messages;
    std::shared_ptr<servers::ChannelAccessResolver> access;
    std::shared_ptr<servers::PermissionEvaluator> permissions;
    std::shared_ptr<servers::ChannelRepository> channels;
    std::shared_ptr<hub::HubService> hub;             // null without a hub: nothing is announced
    std::shared_ptr<storage::UploadService> uploads;  // null without storage: files are refused
};

// GET /api/channels/:channelId/messages and .../messages/:messageId/context.
void registerHistoryRoutes(app::AppContext& context, const MessageDomain& domain);
// POST /api/channels/:channelId/messages, announced as NewMessage to every device that may see it.
void registerSendRoute(app::AppContext& context, const MessageDomain& domain);
// POST .../messages/attachments/upload-session and GET .../attachments/:attachmentId/access-url.
void registerAttachmentRoutes(app::AppContext& context, const MessageDomain& domain);
// PATCH and DELETE /api/channels/:channelId/messages/:messageId, announced as MessageUpdated and
// MessageDeleted.
void registerEditRoutes(app::AppContext& context, const MessageDomain& domain);
// POST /api/channels/:channelId/interactions/commands: the command's bot answers in the channel, under
// the caller's slow mode and naming the caller on its answer.
void registerCommandRoute(app::AppContext& context, const MessageDomain& domain);
// GET and PUT /api/channels/:channelId/read-state, GET /api/servers/:serverId/read-states.
void registerReadStateRoutes(app::AppContext& context, const MessageDomain& domain);

}  // namespace parlune::service::messages
