// Reloads that hub events start in the background. A failure, an error status or an answer of the
// wrong shape leaves the stores as they were; only a conversation's call list then shows nobody.
import { apiUrl } from '../api/config';
import { conversationApi } from '../api/conversationApi';
import { path } from '../api/http';
import { isJsonArray, isJsonObject } from '../records';
import type { ConversationSummary, FriendsOverview, VoiceSnapshotParticipant } from '../records';
import { authorizedFetch } from '../session/authorizedFetch';
import { coalescedReload } from './coalescedReload';
import { useConversationStore } from './conversationStore';
import { useFriendsStore } from './friendsStore';
import { voiceParticipantFromEntry } from './voiceParticipants';
import { useVoiceStore } from './voiceStore';

const OVERVIEW_LISTS = [
  'friends',
  'incomingRequests',
  'outgoingRequests',
  'blockedUsers',
  'blockedByUsers',
] as const;

export function isFriendsOverview(data: unknown): data is FriendsOverview {
  return isJsonObject(data) && OVERVIEW_LISTS.every((list) => isJsonArray(data[list]));
}

export function isConversationSummary(data: unknown): data is ConversationSummary {
  return isJsonObject(data) && typeof data.id === 'string' && isJsonArray(data.members);
}

/** The parsed body of a successful answer, or undefined. */
async function fetchJson(apiPath: string): Promise<unknown> {
  try {
    const response = await authorizedFetch(apiUrl(apiPath));
    if (!response?.ok) return undefined;
    return (await response.json()) as unknown;
  } catch (error) {
    console.warn(`[app] background reload of ${apiPath} failed`, error);
    return undefined;
  }
}

const reloadOverviewOnce = coalescedReload(async () => {
  const data = await fetchJson('/friends');
  if (isFriendsOverview(data)) useFriendsStore.getState().applyOverview(data);
});

export function reloadFriendsOverview(): Promise<void> {
  return reloadOverviewOnce('overview');
}

const reloadConversationOnce = coalescedReload(async (conversationId) => {
  const data = await fetchJson(path`/conversations/${conversationId}`);
  if (isConversationSummary(data)) useConversationStore.getState().upsertConversationSummary(data);
});

export function reloadConversation(conversationId: string): Promise<void> {
  return reloadConversationOnce(conversationId);
}

/** Who is in the conversation's call now; a failed read shows nobody. */
export async function reloadConversationVoiceParticipants(conversationId: string): Promise<void> {
  let entries: VoiceSnapshotParticipant[] = [];
  try {
    entries = await conversationApi.getVoiceParticipants(conversationId);
  } catch (error) {
    console.warn('[voice] conversation participants reload failed', error);
  }
  useVoiceStore.getState().setConversationParticipantsSnapshot([conversationId], {
    [conversationId]: entries.map(voiceParticipantFromEntry),
  });
}
