// Filling a channel's timeline: the newest page or the context of a jump target when it opens, and
// older pages on demand. The newest opening wins: an earlier one still running writes nothing.
import { messageApi } from '../../core/api/messageApi';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { useChannelReadStateStore } from '../../core/stores/channelReadStateStore';

const store = () => useChannelMessageStore.getState();

let currentOpening = { generation: 0, channelId: '' };

function superseded(generation: number, channelId: string): boolean {
  if (currentOpening.generation === generation) return false;
  // The newer opening looks after its own channel's flag; this one must not stay loading.
  if (currentOpening.channelId !== channelId) store().setLoading(channelId, false);
  return true;
}

/** Shows the jump target in context, or else the newest page. */
export async function openChannel(channelId: string, channelChanged: boolean): Promise<void> {
  const generation = currentOpening.generation + 1;
  currentOpening = { generation, channelId };
  if (channelChanged) useChannelReadStateStore.getState().clearCount(channelId);
  const pending = store().pendingJumpTarget;
  const target = pending?.channelId === channelId ? pending : null;
  store().setLoading(channelId, true);
  store().setJumpLoading(target !== null);

  let shown = false;
  if (target) {
    try {
      const page = await messageApi.getMessageContext(channelId, target.messageId);
      if (superseded(generation, channelId)) return;
      store().setMessages(channelId, page.messages, page.hasOlder, page.messages[0]?.id ?? null);
      store().clearPendingJumpTarget();
      store().setHighlightedMessageId(page.messageId);
      shown = true;
    } catch (error) {
      if (superseded(generation, channelId)) return;
      console.warn('[messages] loading the jump target failed', error);
      store().clearPendingJumpTarget();
      store().setHighlightedMessageId(null);
    }
  }
  if (!shown) {
    try {
      const page = await messageApi.getMessages(channelId);
      if (superseded(generation, channelId)) return;
      store().setMessages(channelId, page.messages, page.hasMore, page.oldestId);
    } catch (error) {
      if (superseded(generation, channelId)) return;
      // The list stays as it was.
      console.warn('[messages] loading the channel failed', error);
    }
  }
  store().setLoading(channelId, false);
  if (!target) store().setJumpLoading(false);
}

/** One older page before the oldest message shown; a no-op while anything loads. */
export async function loadOlderMessages(channelId: string): Promise<void> {
  const state = store();
  const oldestId = state.oldestId[channelId];
  if (state.loading[channelId] || !state.hasMore[channelId] || !oldestId) return;
  const { generation } = currentOpening;
  state.setLoading(channelId, true);
  try {
    const page = await messageApi.getMessages(channelId, oldestId);
    // A reopening replaced the list meanwhile: this page would leave a gap in it.
    if (currentOpening.generation !== generation) return;
    store().prependMessages(channelId, page.messages, page.hasMore, page.oldestId);
  } catch (error) {
    console.warn('[messages] loading older messages failed', error);
  }
  if (currentOpening.generation === generation) store().setLoading(channelId, false);
}
