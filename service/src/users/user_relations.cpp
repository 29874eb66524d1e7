/*
 * Finds the registered relations or falls back to one shared empty instance, so callers can use
 * the result without a null check.
 */
#include "users/user_relations.h"

#include "app/service_registry.h"

namespace parlune::service::users {

std::shared_ptr<const UserRelations> findUserRelations(const app::ServiceRegistry& services) {
    if (auto provided = services.find<UserRelations>()) return provided;
    static const auto none = std::make_shared<const NoUserRelations>();
    return none;
}

}  // namespace parlune::service::users
