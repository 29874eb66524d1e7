#include "conversations/conversations_domain.h"

#include <boost/json/array.hpp>
#include <memory>

#include "conversations/conversation_json.h"
#include "conversations/conversation_repository.h"
#include "conversations/error_codes.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "hub/hub_service.h"

namespace parlune::service::conversations {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// Conversations one is not part of answer as if they did not exist, so ids cannot be probed.
ApiError conversationNotFound() {
    return {verb::status::not_found,
            std::string(error_code::kConversationNotFound),
            "The conversation was not found.",
            {}};
}

class ConversationRoutes {
  public:
    ConversationRoutes(std::shared_ptr<ConversationRepository> repository,
                       const app::ServiceRegistry& services)
        : repository_(std::move(repository)), services_(services) {}

    HandlerResult list(Request& request) const {
        auto conversations = repository_->listForMember(request.callerId());
        if (!conversations) return std::unexpected(db::apiFailure("conversations", conversations.error()));
        boost::json::array summaries;
        summaries.reserve(conversations->size());
        for (const auto& conversation : *conversations)
            summaries.emplace_back(summaryJson(conversation, services_));
        return Response::json(summaries);
    }

    HandlerResult get(Request& request) const {
        const auto conversationId = http::idFromString(request.pathParam("conversationId"));
        if (!conversationId) return std::unexpected(conversationNotFound());
        auto conversation = repository_->findForMember(*conversationId, request.callerId());
        if (!conversation) return std::unexpected(db::apiFailure("conversations", conversation.error()));
        if (!*conversation) return std::unexpected(conversationNotFound());
        return Response::json(summaryJson(**conversation, services_));
    }

    [[nodiscard]] bool mayJoinGroup(const std::string& userId, const std::string& conversationId) const {
        const auto user = http::idFromString(userId);
        const auto conversation = http::idFromString(conversationId);
        if (!user || !conversation) return false;
        auto member = repository_->isMember(*conversation, *user);
        return member && *member;
    }

  private:
    std::shared_ptr<ConversationRepository> repository_;
    const app::ServiceRegistry& services_;
};

}  // namespace

void registerRoutes(app::AppContext& context) {
    std::shared_ptr<ConversationRepository> repository = makeSqliteConversationRepository(context.database);
    context.services.provide(repository);
    auto routes = std::make_shared<ConversationRoutes>(repository, context.services);

    context.router.add(verb::verb::get, "/api/conversations",
                       [routes](Request& r) { return routes->list(r); });
    context.router.add(verb::verb::get, "/api/conversations/:conversationId",
                       [routes](Request& r) { return routes->get(r); });

    if (auto hub = context.services.find<hub::HubService>()) {
        hub->setGroupAccessRule(hub::GroupKind::conversation,
                                [routes](const std::string& userId, const std::string& id) {
                                    return routes->mayJoinGroup(userId, id);
                                });
    }
}

}  // namespace parlune::service::conversations
