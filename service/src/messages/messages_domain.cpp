/*
 * Wires the message routes together at startup. It creates the repository, collects the services
 * the routes share, and hands the same bundle to each group of routes.
 */
#include "messages/messages_domain.h"

#include <stdexcept>

#include "messages/message_routes.h"

namespace parlune::service::messages {

void registerRoutes(app::AppContext& context) {
    MessageDomain domain{
        .messages = makeSqliteMessageRepository(context.database),
        .access = context.services.find<servers::ChannelAccessResolver>(),
        .permissions = context.services.find<servers::PermissionEvaluator>(),
        .channels = context.services.find<servers::ChannelRepository>(),
        .hub = context.services.find<hub::HubService>(),
        .uploads = context.services.find<storage::UploadService>(),
    };
    // Only these three are required, as routes use them without a null check; the hub and uploads
    // may be absent.
    if (!domain.access || !domain.permissions || !domain.channels)
        throw std::logic_error("the messages domain registers after the servers domain");
    // Shares this same repository instance with whoever looks it up in the registry later.
    context.services.provide(domain.messages);
    registerHistoryRoutes(context, domain);
    registerSendRoute(context, domain);
    registerAttachmentRoutes(context, domain);
    registerEditRoutes(context, domain);
    registerCommandRoute(context, domain);
    registerReadStateRoutes(context, domain);
}

}  // namespace parlune::service::messages
