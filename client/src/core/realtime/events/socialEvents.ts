// Friendships and blocks: the overview is loaded again rather than patched.
import { reloadConversation, reloadFriendsOverview } from '../../stores/backgroundReloads';
import { useFriendsStore } from '../../stores/friendsStore';
import { textField } from './payload';
import type { HubEventHandler } from './payload';

const friendshipUpdated: HubEventHandler = async (payload) => {
  const conversationId = textField(payload, 'directConversationId');
  await Promise.all([
    reloadFriendsOverview(),
    conversationId ? reloadConversation(conversationId) : Promise.resolve(),
  ]);
};

const friendshipRemoved: HubEventHandler = async (payload) => {
  const userId = textField(payload, 'userId');
  if (userId) useFriendsStore.getState().removeFriend(userId);
  await reloadFriendsOverview();
};

const userBlockUpdated: HubEventHandler = () => reloadFriendsOverview();

export const socialEvents = {
  FriendshipUpdated: friendshipUpdated,
  FriendshipRemoved: friendshipRemoved,
  UserBlockUpdated: userBlockUpdated,
};
