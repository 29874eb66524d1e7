// Other users' presence and profile changes.
import { propagateUserProfile } from '../../stores/profilePropagation';
import { useFriendsStore } from '../../stores/friendsStore';
import { useServerStore } from '../../stores/serverStore';
import { optionalText, presenceField, textField } from './payload';
import type { HubEventHandler } from './payload';

const presenceChanged: HubEventHandler = (payload) => {
  const userId = textField(payload, 'userId');
  if (userId)
    useServerStore.getState().updateMemberStatus(userId, presenceField(payload, 'status'));
};

const friendPresenceChanged: HubEventHandler = (payload) => {
  const userId = textField(payload, 'userId');
  if (!userId) return;
  const status = presenceField(payload, 'status');
  useFriendsStore.getState().updateFriendStatus(userId, status);
  useServerStore.getState().updateMemberStatus(userId, status);
};

const userProfileUpdated: HubEventHandler = (payload) => {
  const userId = textField(payload, 'userId');
  const displayName = textField(payload, 'displayName');
  if (!userId || !displayName) return;
  const username = textField(payload, 'username');
  propagateUserProfile({
    userId,
    displayName,
    avatarUrl: optionalText(payload, 'avatarUrl'),
    ...(username ? { username } : {}),
  });
};

export const presenceEvents = {
  PresenceChanged: presenceChanged,
  FriendPresenceChanged: friendPresenceChanged,
  UserProfileUpdated: userProfileUpdated,
};
