/*
 * Turns database rows into the JSON objects that the server routes send. Each function is a plain
 * mapping that reads its arguments and keeps no state. Ids are written as strings, which matters
 * for clients that hold JSON numbers as doubles: those are exact only up to 2^53, while the ids
 * have 64 bits. Optional values go through the nullable helpers and their keys are always written,
 * so a reader finds the same set of keys in each record of a kind.
 */
#include "servers/bundle_json.h"

#include <boost/json/array.hpp>

#include "http/json_util.h"
#include "servers/permissions.h"

namespace parlune::service::servers {
namespace {

// Keeps the order of the names it is given; the JSON strings are copies, so the views need to live
// only for the call.
boost::json::array namesArray(const std::vector<std::string_view>& names) {
    boost::json::array array;
    for (const auto name : names) array.emplace_back(name);
    return array;
}

}  // namespace

boost::json::object categoryJson(const CategoryRow& category) {
    return {
        {"id", http::idToString(category.id)},
        {"serverId", http::idToString(category.serverId)},
        {"name", category.name},
        {"position", category.position},
    };
}

boost::json::object channelJson(const ChannelRow& channel, const std::vector<std::string_view>& permissions) {
    return {
        {"id", http::idToString(channel.id)},
        {"serverId", http::idToString(channel.serverId)},
        {"name", channel.name},
        {"type", channel.type},
        {"topic", http::nullableText(channel.topic)},
        {"categoryId", http::nullableId(channel.categoryId)},
        {"position", channel.position},
        {"slowmodeSeconds", channel.slowmodeSeconds},
        {"effectivePermissions", namesArray(permissions)},
        // The same list again: message management reads it under this name.
        {"currentUserPermissions", namesArray(permissions)},
    };
}

// The status is passed in because the row cannot tell it: it depends on whether the member is
// connected at the moment, which the caller finds out.
boost::json::object memberJson(const MemberRow& member, std::string_view status) {
    boost::json::array roleIds;
    for (const auto id : member.roleIds) roleIds.emplace_back(http::idToString(id));
    return {
        {"userId", http::idToString(member.userId)},
        {"username", member.username},
        {"displayName", member.displayName},
        {"nickname", http::nullableText(member.nickname)},
        {"avatarUrl", http::nullableText(member.avatarUrl)},
        {"status", status},
        {"roleIds", std::move(roleIds)},
        {"isOwner", member.isOwner},
        {"isBot", member.isBot},
        {"joinedAt", member.joinedAt},
        {"isMuted", member.isMuted},
        {"isTextMuted", member.isTextMuted},
        {"timedOutUntil", http::nullableText(member.timedOutUntil)},
        {"mentionsEnabled", member.mentionsEnabled},
    };
}

// Permissions are put into canonical order first, so the order in which a role stores them does
// not show in the answer.
boost::json::object roleJson(const RoleRow& role) {
    return {
        {"id", http::idToString(role.id)},
        {"name", role.name},
        {"colorHex", http::nullableText(role.colorHex)},
        {"position", role.position},
        {"permissions", namesArray(inCanonicalOrder(role.permissions))},
        {"displaySeparately", role.displaySeparately},
        {"mentionable", role.mentionable},
        {"isSystemDefault", role.isSystemDefault},
        {"memberCount", role.memberCount},
    };
}

boost::json::object commandJson(const CommandRow& command) {
    boost::json::array options;
    for (const auto& option : command.options) {
        options.emplace_back(boost::json::object{{"name", option.name}, {"required", option.required}});
    }
    // The finished array is moved in, which spares a copy of its elements.
    return {
        {"id", http::idToString(command.id)},
        {"name", command.name},
        {"description", command.description},
        {"botDisplayName", command.botDisplayName},
        {"botAvatarUrl", http::nullableText(command.botAvatarUrl)},
        {"options", std::move(options)},
    };
}

}  // namespace parlune::service::servers
