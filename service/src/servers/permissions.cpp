#include "servers/permissions.h"

#include <algorithm>
#include <string>

namespace parlune::service::servers {

bool isPermissionName(std::string_view name) {
    return std::ranges::find(kPermissionNames, name) != kPermissionNames.end();
}

std::vector<std::string_view> serverPermissions(bool isOwner, const std::vector<std::string>& roleGrants) {
    const auto granted = [&](std::string_view name) {
        return std::ranges::find(roleGrants, name) != roleGrants.end();
    };
    const bool everything = isOwner || granted("Administrator");
    std::vector<std::string_view> result;
    for (const auto name : kPermissionNames) {
        if (everything || granted(name)) result.push_back(name);
    }
    return result;
}

}  // namespace parlune::service::servers
