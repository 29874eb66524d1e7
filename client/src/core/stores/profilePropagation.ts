// A user's new name or avatar (`UserProfileUpdated`) reaches every place that shows that user.
import type { User } from '../records';
import { useAuthStore } from './authStore';
import { useChannelMessageStore } from './channelMessageStore';
import { useConversationStore } from './conversationStore';
import { useFriendsStore } from './friendsStore';
import { useServerStore } from './serverStore';
import { useVoiceStore } from './voiceStore';

export interface UserProfilePayload {
  userId: string;
  displayName: string;
  avatarUrl: string | null;
  /** Only when the user name changed. */
  username?: string;
}

export function propagateUserProfile(payload: UserProfilePayload): void {
  const { userId, displayName, avatarUrl, username } = payload;
  const profile =
    username === undefined ? { displayName, avatarUrl } : { displayName, avatarUrl, username };
  const author =
    username === undefined
      ? { authorDisplayName: displayName, authorAvatarUrl: avatarUrl }
      : { authorDisplayName: displayName, authorAvatarUrl: avatarUrl, authorUsername: username };

  const auth = useAuthStore.getState();
  if (auth.user?.id === userId) auth.updateUser(profile satisfies Partial<User>);
  useServerStore.getState().updateMemberProfile(userId, profile);
  useChannelMessageStore.getState().updateAuthorProfile(userId, author);
  useConversationStore.getState().updateUserProfile(userId, author);
  useFriendsStore.getState().updateUserProfile(userId, profile);
  useVoiceStore.getState().updateUserProfile(userId, { displayName, avatarUrl });
}
