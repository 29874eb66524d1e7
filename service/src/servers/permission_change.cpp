/*
 * Wraps a change supplied by the caller between two reads of who can view each channel of a
 * server. The first read has to come before the change, because the old viewers can't be worked
 * out afterwards. With a hub, the server's group is then notified and users missing from the
 * second read leave the channel groups they lost; users who gain a channel are not added here.
 * Without a hub, only the change runs.
 */
#include "servers/permission_change.h"

#include <boost/json/array.hpp>
#include <map>
#include <string>
#include <vector>

#include "http/json_util.h"
#include "servers/route_support.h"

namespace parlune::service::servers {

PermissionChange::PermissionChange(std::shared_ptr<PermissionEvaluator> evaluator,
                                   std::shared_ptr<hub::HubService> hub)
    : evaluator_(std::move(evaluator)), hub_(std::move(hub)) {}

std::expected<void, http::ApiError> PermissionChange::run(
    std::int64_t serverId, const std::function<std::expected<void, db::DbError>()>& change) const {
    if (!hub_) {
        if (auto ok = change(); !ok) return std::unexpected(storageFailed(ok.error()));
        return {};
    }
    // A failure here returns before the change has run, so nothing has been stored.
    auto before = evaluator_->viewersByChannel(serverId);
    if (!before) return std::unexpected(storageFailed(before.error()));
    if (auto ok = change(); !ok) return std::unexpected(storageFailed(ok.error()));
    const auto id = http::idToString(serverId);
    hub_->publisher().publishToGroup(hub::serverGroup(id), "ServerRolesChanged",
                                     boost::json::array{boost::json::object{{"serverId", id}}});

    // The change is stored; failing to read the new state only leaves groups as they were.
    auto after = evaluator_->viewersByChannel(serverId);
    if (!after) return {};
    std::map<std::int64_t, std::vector<std::string>> lostGroups;
    for (const auto& [channelId, viewers] : *before) {
        // A channel absent from the new state yields an empty set here, so all its former viewers
        // lose its group.
        const auto& still = (*after)[channelId];
        for (const auto userId : viewers) {
            if (!still.contains(userId))
                lostGroups[userId].push_back(hub::channelGroup(http::idToString(channelId)));
        }
    }
    for (const auto& [userId, groups] : lostGroups)
        hub_->removeUserFromGroups(http::idToString(userId), groups);
    return {};
}

}  // namespace parlune::service::servers
