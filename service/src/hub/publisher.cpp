/*
 * Delivers hub events to connections of this process. Each publish method works out its target
 * connection ids, mostly from the group registry, and has the event serialised into one frame that
 * all targets share. The sink then gets one call per connection and does the actual sending.
 */
#include "hub/publisher.h"

#include <algorithm>
#include <vector>

#include "hub/protocol.h"

namespace parlune::service::hub {

namespace {

// The text is const and reference counted, so queues can hold it after the publish call returns
// and no holder can change it for the others.
SharedFrame makeFrame(std::string_view eventName, const boost::json::array& arguments) {
    return std::make_shared<const std::string>(buildInvocation(eventName, arguments));
}

void sendToAll(ConnectionSink& sink, const std::vector<std::string>& connectionIds,
               std::string_view eventName, const boost::json::array& arguments) {
    // Without recipients the event is not serialised at all.
    if (connectionIds.empty()) return;
    const SharedFrame frame = makeFrame(eventName, arguments);
    for (const std::string& connectionId : connectionIds) sink.sendText(connectionId, frame);
}

}  // namespace

void InProcessPublisher::publishToGroup(const std::string& group, std::string_view eventName,
                                        const boost::json::array& arguments) {
    sendToAll(sink_, groups_.membersOf(group), eventName, arguments);
}

void InProcessPublisher::publishToUser(const std::string& userId, std::string_view eventName,
                                       const boost::json::array& arguments) {
    sendToAll(sink_, groups_.connectionsOfUser(userId), eventName, arguments);
}

void InProcessPublisher::publishToGroupExcept(const std::string& group,
                                              const std::vector<std::string>& excludedConnectionIds,
                                              std::string_view eventName,
                                              const boost::json::array& arguments) {
    // Filtering works on a local list, so the group's membership is unaffected.
    std::vector<std::string> members = groups_.membersOf(group);
    std::erase_if(members, [&](const std::string& member) {
        return std::find(excludedConnectionIds.begin(), excludedConnectionIds.end(), member) !=
               excludedConnectionIds.end();
    });
    sendToAll(sink_, members, eventName, arguments);
}

// Skips the registry and passes the id straight on; the sink's contract covers ids that are
// unknown or closed.
void InProcessPublisher::publishToConnection(const std::string& connectionId, std::string_view eventName,
                                             const boost::json::array& arguments) {
    sink_.sendText(connectionId, makeFrame(eventName, arguments));
}

}  // namespace parlune::service::hub
