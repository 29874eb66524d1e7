/*
 * Decides what an actor may do to roles and members by combining held permissions with a rank, the
 * highest position among assigned roles. rankOf supplies the numbers, outranks compares them, and
 * the may functions add the permission and owner checks. Nothing is stored, so answers are only as
 * current as the lists passed in.
 */
#include "servers/role_hierarchy.h"

#include <algorithm>

#include "servers/permissions.h"

namespace parlune::service::servers {

std::int64_t rankOf(const std::vector<std::int64_t>& roleIds, const std::vector<RoleRow>& roles) {
    std::int64_t rank = 0;
    for (const auto& role : roles) {
        if (!role.isSystemDefault && std::ranges::find(roleIds, role.id) != roleIds.end())
            rank = std::max(rank, role.position);
    }
    return rank;
}

bool outranks(const RoleActor& actor, std::int64_t rank) {
    return actor.isOwner || rank < actor.rank;
}

bool mayManageRoles(const RoleActor& actor) {
    return actor.isOwner || (holds(actor.permissions, "ManageRoles") && actor.rank > 0);
}

bool mayEditRole(const RoleActor& actor, const RoleRow& role) {
    if (actor.isOwner) return true;
    if (!mayManageRoles(actor)) return false;
    // The built-in role skips the rank comparison, so its position doesn't matter here.
    return role.isSystemDefault || outranks(actor, role.position);
}

bool mayEditMemberRoles(const RoleActor& actor, bool isSelf, bool targetIsOwner, std::int64_t targetRank) {
    if (actor.isOwner) return true;
    if (!holds(actor.permissions, "ManageRoles") || targetIsOwner) return false;
    // Self needs its own case because nobody is strictly below their own rank: 5 < 5 is false.
    return isSelf || outranks(actor, targetRank);
}

std::vector<std::string> ungrantable(const RoleActor& actor, const std::vector<std::string>& current,
                                     const std::vector<std::string>& wanted) {
    std::vector<std::string> refused;
    if (actor.isOwner || holds(actor.permissions, "Administrator")) return refused;
    for (const auto& name : wanted) {
        if (holds(actor.permissions, name)) continue;
        // A name the role already grants may stay in the list even if the actor lacks it; only
        // adding it is refused.
        if (std::ranges::find(current, name) != current.end()) continue;
        if (std::ranges::find(refused, name) == refused.end()) refused.push_back(name);
    }
    return refused;
}

}  // namespace parlune::service::servers
