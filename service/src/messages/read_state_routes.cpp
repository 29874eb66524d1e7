/*
 * Serves how far a member has read, for one channel or for a whole server, and moves the read
 * marker. Single-channel requests pass the channel gate first, then read the marker and unread
 * count from the repository. The server-wide request checks membership instead, loads the rows for
 * the whole server and matches them to channels in memory. Both build their answer with
 * readStateJson.
 */
#include <algorithm>
#include <boost/json/array.hpp>
#include <chrono>

#include "http/json_util.h"
#include "messages/message_json.h"
#include "messages/message_routes.h"
#include "servers/route_support.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;
using http::ApiError;
using http::HandlerResult;
using http::Request;
using http::Response;

// Finds a channel's row by its channelId field, so it serves marker and unread rows alike. Returns
// a copy of the first match, or nothing when the channel has no row.
template <typename Row>
std::optional<Row> rowOf(const std::vector<Row>& rows, std::int64_t channelId) {
    const auto found = std::ranges::find(rows, channelId, &Row::channelId);
    if (found == rows.end()) return std::nullopt;
    return *found;
}

class ReadStateRoutes {
  public:
    explicit ReadStateRoutes(const MessageDomain& domain)
        : messages_(domain.messages),
          permissions_(domain.permissions),
          channels_(domain.channels),
          gate_(domain.access) {}

    HandlerResult get(Request& request) const {
        auto access = gate_.open(request);
        if (!access) return std::unexpected(access.error());
        return stateOf(access->channel.id, request.callerId());
    }

    // Checks run from access to body to message, so a caller without access to the channel learns
    // nothing about whether a message exists.
    HandlerResult update(Request& request) const {
        auto access = gate_.open(request);
        if (!access) return std::unexpected(access.error());
        auto body = request.jsonObject();
        if (!body) return std::unexpected(body.error());
        auto text = http::requireString(*body, "lastReadMessageId");
        if (!text) return std::unexpected(text.error());
        const auto channelId = access->channel.id;
        const auto messageId = http::idFromString(*text);
        // Text that is no id gets the same answer as an id that matches no message.
        if (!messageId) return std::unexpected(messageNotFound("lastReadMessageId"));
        // The lookup is bound to this channel and skips deleted messages, so the marker can't be
        // set to a message from another channel.
        auto message = messages_->find(channelId, *messageId);
        if (!message) return std::unexpected(storageFailed(message.error()));
        if (!*message) return std::unexpected(messageNotFound("lastReadMessageId"));

        // An older id (a late answer from another device) leaves the marker where it is.
        const auto now = http::formatIsoTime(std::chrono::system_clock::now());
        if (auto ok = messages_->markRead(channelId, request.callerId(), *messageId, now); !ok)
            return std::unexpected(storageFailed(ok.error()));
        // Read back after the write instead of echoing the request: with the marker at 50 and a
        // request for 40, the answer still says 50.
        return stateOf(channelId, request.callerId());
    }

    // Every text channel of the server the caller may view, with its counts.
    HandlerResult serverStates(Request& request) const {
        auto member = servers::callerIn(*permissions_, request);
        if (!member) return std::unexpected(member.error());
        const auto serverId = member->serverId();
        const auto userId = member->userId();

        auto channels = channels_->channels(serverId);
        if (!channels) return std::unexpected(storageFailed(channels.error()));
        // Unread rows and markers are each loaded once for the server, so the number of queries
        // doesn't grow with its channels.
        auto unread = messages_->unreadInServer(serverId, userId);
        if (!unread) return std::unexpected(storageFailed(unread.error()));
        auto markers = messages_->markersInServer(serverId, userId);
        if (!markers) return std::unexpected(storageFailed(markers.error()));

        boost::json::array answer;
        for (const auto& channel : *channels) {
            // Permission is worked out per channel, since a member of the server may be kept out
            // of some of them.
            if (channel.type != "text" || !servers::allows(member->inChannel(channel), "ViewChannel"))
                continue;
            // Channels without unread messages have no row, so a missing one means zero. A channel
            // with neither row answers a count of 0 and null for the other four values.
            answer.emplace_back(readStateJson(
                channel.id, rowOf(*markers, channel.id),
                rowOf(*unread, channel.id).value_or(UnreadRow{channel.id, 0, std::nullopt, std::nullopt})));
        }
        return Response::json(answer);
    }

  private:
    // Shared by get and update, which must have passed the gate already: nothing here checks
    // access.
    HandlerResult stateOf(std::int64_t channelId, std::int64_t userId) const {
        auto marker = messages_->marker(channelId, userId);
        if (!marker) return std::unexpected(storageFailed(marker.error()));
        auto unread = messages_->unreadInChannel(channelId, userId);
        if (!unread) return std::unexpected(storageFailed(unread.error()));
        return Response::json(readStateJson(channelId, *marker, *unread));
    }

    std::shared_ptr<MessageRepository> messages_;
    std::shared_ptr<servers::PermissionEvaluator> permissions_;
    std::shared_ptr<servers::ChannelRepository> channels_;
    ChannelGate gate_;
};

}  // namespace

void registerReadStateRoutes(app::AppContext& context, const MessageDomain& domain) {
    // Each handler holds its own shared pointer, so the object lives as long as any of the three
    // routes.
    auto routes = std::make_shared<ReadStateRoutes>(domain);
    context.router.add(verb::verb::get, "/api/channels/:channelId/read-state",
                       [routes](Request& r) { return routes->get(r); });
    context.router.add(verb::verb::put, "/api/channels/:channelId/read-state",
                       [routes](Request& r) { return routes->update(r); });
    context.router.add(verb::verb::get, "/api/servers/:serverId/read-states",
                       [routes](Request& r) { return routes->serverStates(r); });
}

}  // namespace parlune::service::messages
