#include "servers/permissions.h"

#include <algorithm>
#include <string>

namespace parlune::service::servers {

bool isPermissionName(std::string_view name) {
    return std::ranges::find(kPermissionNames, name) != kPermissionNames.end();
}

std::vector<std::string_view> inCanonicalOrder(const std::vector<std::string>& names) {
    std::vector<std::string_view> result;
    for (const auto name : kPermissionNames) {
        if (std::ranges::find(names, name) != names.end()) result.push_back(name);
    }
    return result;
}

bool holds(const std::vector<std::string_view>& permissions, std::string_view name) {
    return std::ranges::find(permissions, name) != permissions.end();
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
