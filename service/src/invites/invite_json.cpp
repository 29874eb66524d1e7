/*
 * Turns invite rows and previews into the JSON objects that the invite routes answer with.
 */
#include "invites/invite_json.h"

#include "http/json_util.h"

namespace parlune::service::invites {
namespace {

// An absent limit becomes JSON null, so the key is present either way: a limit of 5 gives 5, an
// empty optional gives null.
boost::json::value nullableNumber(const std::optional<std::int64_t>& number) {
    if (!number) return nullptr;
    return *number;
}

}  // namespace

boost::json::object inviteJson(const InviteRow& invite) {
    return {
        {"id", http::idToString(invite.id)},
        {"code", invite.code},
        {"expiresAt", http::nullableText(invite.expiresAt)},
        {"maxUses", nullableNumber(invite.maxUses)},
        {"useCount", invite.useCount},
        {"creatorDisplayName", invite.creatorDisplayName},
        {"createdAt", invite.createdAt},
    };
}

// Leaves out the invite's code, its own id and its creator, which inviteJson does carry. The id
// given here is the server's.
boost::json::object previewJson(const InvitePreview& preview) {
    return {
        {"serverId", http::idToString(preview.invite.serverId)},
        {"serverName", preview.serverName},
        {"serverIconUrl", http::nullableText(preview.serverIconUrl)},
        {"memberCount", preview.memberCount},
        {"expiresAt", http::nullableText(preview.invite.expiresAt)},
        {"maxUses", nullableNumber(preview.invite.maxUses)},
        {"useCount", preview.invite.useCount},
    };
}

}  // namespace parlune::service::invites
