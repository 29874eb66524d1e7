#pragma once

#include <memory>

#include "servers/server_repository.h"
#include "users/user_relations.h"

namespace parlune::service::servers {

// What servers tell the users domain: shared servers and where a user's presence is announced. Friends
// and emojis stay empty until their domains answer for them.
std::shared_ptr<users::UserRelations> makeServerUserRelations(std::shared_ptr<ServerRepository> repository);

}  // namespace parlune::service::servers
