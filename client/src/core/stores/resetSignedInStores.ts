// Sign-out forgets everything the signed-in user's session loaded. The settings stay, and the
// notification store is reset by the workspace view when it closes.
import { useGroupDialogStore } from '../../messaging/conversations/groupDialogStore';
import { useChannelMessageStore } from './channelMessageStore';
import { useChannelReadStateStore } from './channelReadStateStore';
import { useConversationStore } from './conversationStore';
import { useFriendsStore } from './friendsStore';
import { usePresencePreferenceStore } from './presencePreferenceStore';
import { useProfileModalStore } from './profileModalStore';
import { useProfilePopoutStore } from './profilePopoutStore';
import { useRealtimeStore } from './realtimeStore';
import { useServerStore } from './serverStore';
import { useVoiceStore } from './voiceStore';
import { useWorkspaceStore } from './workspaceStore';

export function resetSignedInStores(): void {
  usePresencePreferenceStore.getState().reset();
  useChannelMessageStore.getState().reset();
  useRealtimeStore.getState().reset();
  useServerStore.getState().reset();
  useChannelReadStateStore.getState().reset();
  useVoiceStore.getState().resetAll();
  useFriendsStore.getState().reset();
  useConversationStore.getState().reset();
  useWorkspaceStore.getState().reset();
  useGroupDialogStore.getState().close();
  useProfilePopoutStore.getState().closePopout();
  useProfileModalStore.getState().closeProfile();
}
