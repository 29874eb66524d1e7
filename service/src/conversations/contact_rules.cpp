/*
 * Decides who may reach whom by asking the repositories afresh on each call; no answer is cached
 * here. The may... checks return an ApiError ready for the response, whether the rules refuse or
 * the database fails. directLineBlocked() and hasBlocked() hand back the plain answer or the
 * DbError, so their callers choose what a failure means, as mayWriteIn() does for the first of
 * them.
 */
#include "conversations/contact_rules.h"

#include "conversations/conversation_errors.h"
#include "http/json_util.h"
#include "users/user_relations.h"

namespace parlune::service::conversations {

// The order of the checks decides the answer. The account comes first, so a missing or banned user
// gives the 404 even where a block exists. Blocks come before friendship because a friendship ends
// the method with success.
std::expected<void, http::ApiError> ContactRules::mayOpenDirect(std::int64_t userId,
                                                                std::int64_t otherId) const {
    auto other = users_->findById(otherId);
    if (!other) return std::unexpected(storageFailed(other.error()));
    if (!*other || (*other)->isPlatformBanned()) return std::unexpected(userUnavailable());
    if (otherId == userId) return std::unexpected(directMessageBlocked());
    auto blocks = friends_->blockState(userId, otherId);
    if (!blocks) return std::unexpected(storageFailed(blocks.error()));
    if (blocks->any()) return std::unexpected(directMessageBlocked(otherId));
    auto friendship = friends_->friendship(userId, otherId);
    if (!friendship) return std::unexpected(storageFailed(friendship.error()));
    if (*friendship) return {};
    // The shared-server lookup runs only when the other user accepts messages from non-friends.
    if ((*other)->allowDirectMessagesFromNonFriends && shareAServer(userId, otherId)) return {};
    return std::unexpected(directMessageBlocked(otherId));
}

// Stops at the first refusal: for a friend, a stranger and a blocked friend, in that order, the
// error names the stranger. An empty list passes.
std::expected<void, http::ApiError> ContactRules::mayAddToGroup(
    std::int64_t userId, std::span<const std::int64_t> otherIds) const {
    for (const auto otherId : otherIds) {
        auto friendship = friends_->friendship(userId, otherId);
        if (!friendship) return std::unexpected(storageFailed(friendship.error()));
        if (!*friendship) return std::unexpected(directMessageBlocked(otherId));
        auto blocks = friends_->blockState(userId, otherId);
        if (!blocks) return std::unexpected(storageFailed(blocks.error()));
        if (blocks->any()) return std::unexpected(directMessageBlocked(otherId));
    }
    return {};
}

// Groups answer false without a query. In a direct conversation the user's own entry is skipped,
// and if no other member is left the line counts as open.
std::expected<bool, db::DbError> ContactRules::directLineBlocked(const ConversationRow& conversation,
                                                                 std::int64_t userId) const {
    if (conversation.type != ConversationType::direct) return false;
    for (const auto& member : conversation.members) {
        if (member.person.id == userId) continue;
        auto blocks = friends_->blockState(userId, member.person.id);
        if (!blocks) return std::unexpected(blocks.error());
        if (blocks->any()) return true;
    }
    return false;
}

std::expected<void, http::ApiError> ContactRules::mayWriteIn(const ConversationRow& conversation,
                                                             std::int64_t userId) const {
    auto blocked = directLineBlocked(conversation, userId);
    if (!blocked) return std::unexpected(storageFailed(blocked.error()));
    if (*blocked) return std::unexpected(directMessageBlocked());
    return {};
}

// One direction only, unlike the any() used above: a block that `otherId` placed on `userId` does
// not count here.
std::expected<bool, db::DbError> ContactRules::hasBlocked(std::int64_t userId, std::int64_t otherId) const {
    auto blocks = friends_->blockState(userId, otherId);
    if (!blocks) return std::unexpected(blocks.error());
    return blocks->blockedByUser;
}

bool ContactRules::shareAServer(std::int64_t userId, std::int64_t otherId) const {
    return !users::findUserRelations(services_)
                ->mutualServers(http::idToString(userId), http::idToString(otherId))
                .empty();
}

}  // namespace parlune::service::conversations
