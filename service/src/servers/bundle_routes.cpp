/*
 * Answers the read requests for a server's contents: categories, channels, members, roles,
 * commands and voice occupancy. Each handler first resolves the caller's permissions in the server
 * and stops with that error if this fails, then reads rows and hands them to the JSON builders.
 * Channel lists are cut down to what the caller may view, and member lists get a live presence
 * from the hub. The same channel check also serves the hub, as the rule for who may join a channel
 * group.
 */
#include "servers/bundle_routes.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "http/json_util.h"
#include "hub/hub_service.h"
#include "servers/bundle_json.h"
#include "servers/error_codes.h"
#include "servers/member_directory_cursor.h"
#include "servers/permissions.h"
#include "servers/route_support.h"
#include "servers/voice_occupancy.h"
#include "users/user_record.h"

namespace parlune::service::servers {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

constexpr std::int64_t kDefaultDirectoryLimit = 120;
constexpr std::int64_t kMaxDirectoryLimit = 200;

// No limit gives 120, and other whole numbers are clamped to 1 to 200: "0" becomes 1 and "500"
// becomes 200. "12a" is refused because parsing stops before the end, and an empty value because
// it holds no digits.
std::expected<std::int64_t, ApiError> directoryLimit(const Request& request) {
    const auto text = request.query("limit");
    if (!text) return kDefaultDirectoryLimit;
    std::int64_t limit = 0;
    const auto* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, limit);
    // A number too big for 64 bits is handled like any other above the maximum instead of being
    // reported as malformed.
    if (error == std::errc::result_out_of_range) return kMaxDirectoryLimit;
    if (error != std::errc{} || stop != end || text->empty())
        return std::unexpected(ApiError::validation("limit", "The limit must be a whole number."));
    return std::clamp(limit, std::int64_t{1}, kMaxDirectoryLimit);
}

ApiError badCursor() {
    return {verb::status::bad_request,
            std::string(error_code::kMemberListCursorInvalid),
            "The member list cursor is not valid.",
            {{"field", "cursor"}}};
}

// One instance is shared by all the routes and by the hub's access rule. Its methods are const and
// what they work out for a request stays in local variables. The service registry is held by
// reference, so it has to outlive this object.
class BundleRoutes {
  public:
    BundleRoutes(BundleRepositories repositories, std::shared_ptr<hub::HubService> hub,
                 const app::ServiceRegistry& services)
        : repositories_(std::move(repositories)), hub_(std::move(hub)), services_(services) {}

    HandlerResult categories(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto rows = repositories_.channels->categories(viewer->serverId());
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        boost::json::array answer;
        for (const auto& category : *rows) answer.emplace_back(categoryJson(category));
        return Response::json(answer);
    }

    HandlerResult channels(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto rows = visibleChannels(*viewer);
        if (!rows) return std::unexpected(rows.error());
        boost::json::array answer;
        // Permissions are worked out per channel, as overrides can make them differ from one
        // channel to the next.
        for (const auto& channel : *rows)
            answer.emplace_back(channelJson(channel, viewer->inChannel(channel)));
        return Response::json(answer);
    }

    HandlerResult members(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto rows = repositories_.members->members(viewer->serverId());
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        return Response::json(membersArray(*rows));
    }

    HandlerResult directory(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto limit = directoryLimit(request);
        if (!limit) return std::unexpected(limit.error());
        std::optional<DirectoryPosition> after;
        // An empty cursor counts as none and starts at the first page; one that cannot be decoded
        // is an error rather than a silent restart.
        if (const auto cursor = request.query("cursor"); cursor && !cursor->empty()) {
            after = decodeDirectoryCursor(*cursor);
            if (!after) return std::unexpected(badCursor());
        }
        // One more than asked tells whether another page follows.
        auto rows = repositories_.members->memberPage(viewer->serverId(), after, *limit + 1);
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        boost::json::value nextCursor = nullptr;
        if (std::cmp_greater(rows->size(), *limit)) {
            // With a limit of 120 up to 121 rows are read. If all 121 come back, the extra one is
            // dropped first and the cursor is made from row 120; made from row 121, it would make
            // the next page skip that member. The limit is at least 1, so back() has a row.
            rows->resize(static_cast<std::size_t>(*limit));
            const auto& last = rows->back();
            nextCursor = boost::json::value(encodeDirectoryCursor({directoryLabel(last), last.userId}));
        }
        return Response::json(
            boost::json::object{{"members", membersArray(*rows)}, {"nextCursor", nextCursor}});
    }

    HandlerResult roles(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto rows = repositories_.members->roles(viewer->serverId());
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        boost::json::array answer;
        for (const auto& role : *rows) answer.emplace_back(roleJson(role));
        return Response::json(answer);
    }

    HandlerResult commands(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto rows = repositories_.members->commands(viewer->serverId());
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        boost::json::array answer;
        for (const auto& command : *rows) answer.emplace_back(commandJson(command));
        return Response::json(answer);
    }

    // Every voice channel the member can see, each with who is in it.
    HandlerResult voiceState(Request& request) const {
        auto viewer = viewerOf(request);
        if (!viewer) return std::unexpected(viewer.error());
        auto channels = visibleChannels(*viewer);
        if (!channels) return std::unexpected(channels.error());
        // Looked up on each request, so the service may be registered after these routes. Without
        // it every visible voice channel is still listed, with no participants.
        const auto occupancy = services_.find<VoiceOccupancy>();
        auto occupants = occupancy ? occupancy->occupants(viewer->serverId())
                                   : std::map<std::int64_t, boost::json::array>{};
        boost::json::array answer;
        for (const auto& channel : *channels) {
            if (channel.type != "voice") continue;
            auto found = occupants.find(channel.id);
            // Moving the participants out is fine because the map is local to this request and
            // each channel is looked up once.
            answer.emplace_back(
                boost::json::object{{"channelId", http::idToString(channel.id)},
                                    {"participants", found == occupants.end() ? boost::json::array{}
                                                                              : std::move(found->second)}});
        }
        return Response::json(answer);
    }

    // Asked by the hub, which passes ids as text. Malformed ids, a failed read, an unknown channel
    // and a user without permissions in the channel's server all answer false, so a storage error
    // refuses the join instead of allowing it. The server is taken from the channel's own row, as
    // the caller names only the channel.
    [[nodiscard]] bool mayJoinChannel(const std::string& userId, const std::string& channelId) const {
        const auto user = http::idFromString(userId);
        const auto channel = http::idFromString(channelId);
        if (!user || !channel) return false;
        auto found = repositories_.channels->findChannel(*channel);
        if (!found || !*found) return false;
        auto viewer = memberIn(*repositories_.permissions, (*found)->serverId, *user);
        return viewer && allows(viewer->inChannel(**found), "ViewChannel");
    }

  private:
    std::expected<MemberPermissions, ApiError> viewerOf(const Request& request) const {
        return callerIn(*repositories_.permissions, request);
    }

    // Filters after reading, since the permission check needs the channel row; the remaining rows
    // keep their order. channels() and voiceState() both build on this, so they agree on what is
    // visible.
    std::expected<std::vector<ChannelRow>, ApiError> visibleChannels(const MemberPermissions& viewer) const {
        auto rows = repositories_.channels->channels(viewer.serverId());
        if (!rows) return std::unexpected(storageFailed(rows.error()));
        std::erase_if(*rows, [&](const ChannelRow& channel) {
            return !allows(viewer.inChannel(channel), "ViewChannel");
        });
        // The move is needed to avoid a copy: the rows sit inside an expected of another type than
        // the one returned.
        return std::move(*rows);
    }

    boost::json::array membersArray(const std::vector<MemberRow>& rows) const {
        boost::json::array answer;
        for (const auto& member : rows) answer.emplace_back(memberJson(member, presenceOf(member)));
        return answer;
    }

    // The presence others see: the chosen one while the member is connected to the hub.
    std::string_view presenceOf(const MemberRow& member) const {
        // Without a hub everybody is shown as offline. The result may be a view into the row, so
        // it must not be kept longer than the row.
        if (!hub_ || !hub_->isConnected(http::idToString(member.userId))) return users::kOffline;
        return member.presencePreference;
    }

    BundleRepositories repositories_;
    std::shared_ptr<hub::HubService> hub_;
    const app::ServiceRegistry& services_;
};

}  // namespace

void registerBundleRoutes(app::AppContext& context, const BundleRepositories& repositories) {
    // Found once, here, so the hub has to be registered before this call; otherwise members stay
    // offline and no access rule is set.
    auto hub = context.services.find<hub::HubService>();
    auto routes = std::make_shared<BundleRoutes>(repositories, hub, context.services);
    const auto get = [&](std::string_view pattern, HandlerResult (BundleRoutes::*handler)(Request&) const) {
        // Each handler holds its own share of the routes object, which keeps it alive after this
        // function returns. The member pointer is copied for the same reason.
        context.router.add(verb::verb::get, pattern,
                           [routes, handler](Request& request) { return (*routes.*handler)(request); });
    };
    get("/api/servers/:serverId/channels/categories", &BundleRoutes::categories);
    get("/api/servers/:serverId/channels", &BundleRoutes::channels);
    get("/api/servers/:serverId/members", &BundleRoutes::members);
    get("/api/servers/:serverId/members/directory", &BundleRoutes::directory);
    get("/api/servers/:serverId/roles", &BundleRoutes::roles);
    get("/api/servers/:serverId/commands", &BundleRoutes::commands);
    get("/api/servers/:serverId/voice-state", &BundleRoutes::voiceState);

    if (hub) {
        // The routes hold the hub, so the hub's rule holds them weakly: a strong hold both ways would
        // keep the pair alive for ever.
        hub->setGroupAccessRule(
            hub::GroupKind::channel,
            [weak = std::weak_ptr(routes)](const std::string& userId, const std::string& id) {
                // Once the routes object is gone the lock gives null and the rule refuses every
                // join.
                const auto live = weak.lock();
                return live && live->mayJoinChannel(userId, id);
            });
    }
}

}  // namespace parlune::service::servers
