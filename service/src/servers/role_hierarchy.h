#pragma once

// Who may change which roles. Outside the owner, acting on roles needs ManageRoles (Administrator
// counts) and works only strictly below the actor's own top role: equal rank never suffices, and the
// built-in role needs any role at all. Nobody but the owner changes the owner's roles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "servers/member_repository.h"

namespace parlune::service::servers {

struct RoleActor {
    bool isOwner = false;
    std::vector<std::string_view> permissions;  // server-wide
    std::int64_t rank = 0;                      // position of the top assigned role; 0 without one
};

// The position of the most senior role among `roleIds` (unknown ids and the built-in role skipped).
std::int64_t rankOf(const std::vector<std::int64_t>& roleIds, const std::vector<RoleRow>& roles);

// Whether the actor stands above a role or member of `rank`: the owner above everyone, anybody else
// only strictly above it.
bool outranks(const RoleActor& actor, std::int64_t rank);
// May create roles and reach the role editor at all.
bool mayManageRoles(const RoleActor& actor);
// May edit (or, for roles other than the built-in one, delete and assign) the role.
bool mayEditRole(const RoleActor& actor, const RoleRow& role);
// May change the roles of a member with `targetRank`; `isSelf` and `targetIsOwner` describe the target.
bool mayEditMemberRoles(const RoleActor& actor, bool isSelf, bool targetIsOwner, std::int64_t targetRank);
// The names of `wanted` the actor may not hand out: those they do not hold themselves and that were
// not granted already (`current`). Owners and Administrators may hand out everything.
std::vector<std::string> ungrantable(const RoleActor& actor, const std::vector<std::string>& current,
                                     const std::vector<std::string>& wanted);

}  // namespace parlune::service::servers
