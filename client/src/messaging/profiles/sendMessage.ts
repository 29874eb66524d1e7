// "Send Message" from a profile: the direct conversation with that person, made when there is none.
import { conversationApi } from '../../core/api/conversationApi';
import type { ProfileSummary } from '../../core/records';
import { useConversationStore } from '../../core/stores/conversationStore';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { useWorkspaceStore } from '../../core/stores/workspaceStore';
import { knownDirectConversationId } from '../../core/workspace/navigation';

/** The profile's own answer first, then the friends list, then the loaded conversations. */
async function directConversationIdWith(summary: ProfileSummary): Promise<string> {
  const friend = useFriendsStore
    .getState()
    .friends.find((entry) => entry.userId === summary.userId);
  const known =
    summary.directConversationId ??
    friend?.directConversationId ??
    knownDirectConversationId(summary.userId);
  if (known !== null) return known;
  const created = await conversationApi.createDirectConversation(summary.userId);
  useConversationStore.getState().upsertConversationSummary(created);
  return created.id;
}

/**
 * Opens the conversation in the friends space, as opening a direct message does once the
 * conversation is known (selected here directly: the profile's own answer outranks the friends
 * list). Throws when the conversation had to be made and that failed.
 */
export async function openConversationFromProfile(summary: ProfileSummary): Promise<void> {
  const conversationId = await directConversationIdWith(summary);
  useVoiceStore.getState().setActiveScreenShareUserId(null);
  const workspace = useWorkspaceStore.getState();
  workspace.setActiveWorkspace('friends');
  workspace.setSelectedConversationId(conversationId);
}
