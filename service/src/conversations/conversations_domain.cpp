/*
 * Builds one set of conversation storage, contact rules and announcer and gives the same objects
 * to the routes, to other domains through the service registry, and to the hub. Order matters: the
 * friends repository must already be registered, since the contact rules are built on it. The
 * hub's access check and the routes therefore answer from the same conversation repository.
 */
#include "conversations/conversations_domain.h"

#include <memory>
#include <stdexcept>

#include "conversations/conversation_routes.h"
#include "friends/friend_repository.h"
#include "http/json_util.h"
#include "hub/hub_service.h"
#include "users/sqlite_user_repository.h"

namespace parlune::service::conversations {

void registerRoutes(app::AppContext& context) {
    auto friends = context.services.find<friends::FriendRepository>();
    // Missing friends is a wiring mistake and throws, while a missing hub is accepted: the access
    // rule below is then skipped.
    if (!friends) throw std::logic_error("the conversations domain registers after the friends domain");
    auto hub = context.services.find<hub::HubService>();
    auto contacts = std::make_shared<ContactRules>(
        friends, std::make_shared<users::SqliteUserRepository>(context.database), context.services);
    const ConversationDomain domain{
        .conversations = makeSqliteConversationRepository(context.database),
        .messages = makeSqliteConversationMessageRepository(context.database),
        .contacts = contacts,
        .announcer = std::make_shared<const ConversationAnnouncer>(hub, contacts, context.services),
    };
    context.services.provide(domain.conversations);
    context.services.provide(domain.messages);
    context.services.provide(contacts);
    registerConversationRoutes(context, domain);
    registerMessageRoutes(context, domain);

    if (hub) {
        hub->setGroupAccessRule(hub::GroupKind::conversation,
                                [conversations = domain.conversations](const std::string& userId,
                                                                       const std::string& conversationId) {
                                    const auto user = http::idFromString(userId);
                                    const auto conversation = http::idFromString(conversationId);
                                    if (!user || !conversation) return false;
                                    auto member = conversations->isMember(*conversation, *user);
                                    // A failed lookup counts as no membership, so a storage error
                                    // keeps the user out of the group.
                                    return member && *member;
                                });
    }
}

}  // namespace parlune::service::conversations
