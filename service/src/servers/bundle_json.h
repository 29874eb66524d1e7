#pragma once

// The records of a server's contents as the client reads them.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/channel_repository.h"
#include "servers/member_repository.h"

namespace parlune::service::servers {

boost::json::object categoryJson(const CategoryRow& category);
// `permissions`: what the viewer holds in this channel.
boost::json::object channelJson(const ChannelRow& channel, const std::vector<std::string_view>& permissions);
// `status`: the presence others see.
boost::json::object memberJson(const MemberRow& member, std::string_view status);
boost::json::object roleJson(const RoleRow& role);
boost::json::object commandJson(const CommandRow& command);
// A channel never read has every marker null.

}  // namespace parlune::service::servers
