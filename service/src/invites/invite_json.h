#pragma once

#include <boost/json/object.hpp>

#include "invites/invite_repository.h"

namespace parlune::service::invites {

// The invite as listed for a server and answered on creation.
boost::json::object inviteJson(const InviteRow& invite);
// What a user about to join sees.
boost::json::object previewJson(const InvitePreview& preview);

}  // namespace parlune::service::invites
