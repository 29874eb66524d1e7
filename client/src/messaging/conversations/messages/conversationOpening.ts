// Filling a conversation's timeline: the record and the newest page when it opens, older pages on
// demand. The newest opening wins: an earlier one still running writes nothing.
import { conversationApi } from '../../../core/api/conversationApi';
import { notificationApi } from '../../../core/api/notificationApi';
import { translate } from '../../../core/i18n';
import type { TranslationKey } from '../../../core/i18n';
import type { ConversationMessage, MessagePage } from '../../../core/records';
import { joinConversation, leaveConversation } from '../../../core/realtime';
import { reloadConversationVoiceParticipants } from '../../../core/stores/backgroundReloads';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useNotificationStore } from '../../../core/stores/notificationStore';
import { useToastStore } from '../../../core/stores/toastStore';

const store = () => useConversationStore.getState();

let currentOpening = { generation: 0, conversationId: '' };

function superseded(generation: number, conversationId: string): boolean {
  if (currentOpening.generation === generation) return false;
  // The newer opening looks after its own conversation's flag; this one must not stay loading.
  if (currentOpening.conversationId !== conversationId) store().setLoading(conversationId, false);
  return true;
}

function reportFailure(key: TranslationKey, error: unknown): void {
  console.warn('[messages] loading the conversation failed', error);
  useToastStore.getState().error(translate(key));
}

/** Its notifications are read once it is on screen; a failed mark is not rolled back. */
async function markConversationRead(conversationId: string): Promise<void> {
  useNotificationStore.getState().markConversationNotificationsAsRead(conversationId);
  try {
    await notificationApi.markRead({ conversationId });
  } catch (error) {
    console.warn('[notifications] marking the conversation read failed', error);
  }
}

/**
 * The newest page replaces the list. Messages that arrived while it loaded (a send's own result, a
 * hub event) and that the page does not hold yet stay after it.
 */
function replaceWithPage(
  conversationId: string,
  page: MessagePage<ConversationMessage>,
  shownBefore: ReadonlySet<string>,
): void {
  const inPage = new Set(page.messages.map((message) => message.id));
  const arrived = (store().messages[conversationId] ?? []).filter(
    (message) => !shownBefore.has(message.id) && !inPage.has(message.id),
  );
  store().setMessages(conversationId, [...page.messages, ...arrived], page.hasMore, page.oldestId);
}

/**
 * Makes the conversation the one on screen: its hub group joined, its notifications read, its record
 * and newest page fetched together, then who is in its call.
 */
export async function openConversation(conversationId: string): Promise<void> {
  const generation = currentOpening.generation + 1;
  currentOpening = { generation, conversationId };
  store().setActiveConversation(conversationId);
  joinConversation(conversationId).catch((error: unknown) => {
    console.warn('[signalr] joining the conversation group failed', error);
  });
  void markConversationRead(conversationId);
  const shownBefore = new Set(
    (store().messages[conversationId] ?? []).map((message) => message.id),
  );
  store().setLoading(conversationId, true);

  const [summary, page] = await Promise.allSettled([
    conversationApi.getConversation(conversationId),
    conversationApi.getMessages(conversationId),
  ]);
  if (superseded(generation, conversationId)) return;
  if (summary.status === 'fulfilled') store().upsertConversationSummary(summary.value);
  else console.warn('[messages] loading the conversation record failed', summary.reason);
  if (page.status === 'fulfilled') replaceWithPage(conversationId, page.value, shownBefore);
  else reportFailure('social.conversationCenter.historyLoadFailed', page.reason);
  store().setLoading(conversationId, false);
  await reloadConversationVoiceParticipants(conversationId);
}

/** One older page before the oldest message shown; a no-op while anything loads. */
export async function loadOlderConversationMessages(conversationId: string): Promise<void> {
  const state = store();
  const oldestId = state.oldestId[conversationId];
  if (state.loading[conversationId] || !state.hasMore[conversationId] || !oldestId) return;
  const { generation } = currentOpening;
  state.setLoading(conversationId, true);
  try {
    const page = await conversationApi.getMessages(conversationId, oldestId);
    // A reopening replaced the list meanwhile: this page would leave a gap in it.
    if (superseded(generation, conversationId)) return;
    store().prependMessages(conversationId, page.messages, page.hasMore, page.oldestId);
  } catch (error) {
    if (superseded(generation, conversationId)) return;
    reportFailure('social.conversationCenter.olderMessagesLoadFailed', error);
  }
  store().setLoading(conversationId, false);
}

/** The conversation left the screen: its group is left, and it is no longer the active one. */
export function closeConversation(conversationId: string): void {
  leaveConversation(conversationId).catch((error: unknown) => {
    console.warn('[signalr] leaving the conversation group failed', error);
  });
  if (store().activeConversationId === conversationId) store().setActiveConversation(null);
}
