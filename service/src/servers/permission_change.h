#pragma once

// Runs a change of roles or override rules and tells those it affects: every member reloads the server
// (ServerRolesChanged), and members who can no longer view a channel leave its hub group.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>

#include "db/db_error.h"
#include "http/api_error.h"
#include "hub/hub_service.h"
#include "servers/member_permissions.h"

namespace parlune::service::servers {

class PermissionChange {
  public:
    PermissionChange(std::shared_ptr<PermissionEvaluator> evaluator, std::shared_ptr<hub::HubService> hub);

    std::expected<void, http::ApiError> run(
        std::int64_t serverId, const std::function<std::expected<void, db::DbError>()>& change) const;

  private:
    std::shared_ptr<PermissionEvaluator> evaluator_;
    std::shared_ptr<hub::HubService> hub_;
};

}  // namespace parlune::service::servers
