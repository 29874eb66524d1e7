// The queue of undelivered leaves: what survives reading, and how a flush walks it.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationApi } from '../../core/api/conversationApi';
import { messageApi } from '../../core/api/messageApi';
import { apiFailure, networkFailure } from '../../core/testing/apiFailure.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import {
  PENDING_LEAVES_KEY,
  addPendingLeave,
  flushPendingLeaves,
  parsePendingLeaves,
  readPendingLeaves,
  schedulePendingLeaveFlush,
  withdrawPendingLeave,
} from './pendingLeaves';

const sent: string[] = [];
let answers: Record<string, () => Promise<void>> = {};

function answer(roomId: string): Promise<void> {
  sent.push(roomId);
  return (answers[roomId] ?? (() => Promise.resolve()))();
}

/** Keeps the leave of `roomId` unanswered until the returned function is called. */
function holdAnswer(roomId: string): () => void {
  let deliver: () => void = () => undefined;
  answers[roomId] = () =>
    new Promise<void>((resolve) => {
      deliver = resolve;
    });
  return () => {
    deliver();
  };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  window.localStorage.clear();
  sent.length = 0;
  answers = {};
  vi.spyOn(messageApi, 'leaveVoice').mockImplementation(answer);
  vi.spyOn(conversationApi, 'leaveVoice').mockImplementation(answer);
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
});

afterEach(() => {
  vi.useRealTimers();
});

describe('reading the queue', () => {
  it.each([
    ['nothing stored', null, []],
    ['broken JSON', '[{', []],
    ['not a list', '{"scope":"channel","roomId":"v1"}', []],
    [
      'a list with entries that do not fit',
      '[{"scope":"channel","roomId":"v1"},{"scope":"server","roomId":"x"},{"scope":"conversation","roomId":""},5,{"scope":"conversation","roomId":"d1","extra":true}]',
      [
        { scope: 'channel', roomId: 'v1' },
        { scope: 'conversation', roomId: 'd1' },
      ],
    ],
  ])('%s', (_case, stored, queue) => {
    expect(parsePendingLeaves(stored)).toEqual(queue);
  });

  it('moves a repeated leave to the end instead of keeping two', () => {
    addPendingLeave({ scope: 'channel', roomId: 'v1' });
    addPendingLeave({ scope: 'conversation', roomId: 'v1' });
    addPendingLeave({ scope: 'channel', roomId: 'v1' });
    expect(readPendingLeaves()).toEqual([
      { scope: 'conversation', roomId: 'v1' },
      { scope: 'channel', roomId: 'v1' },
    ]);
  });
});

describe('flushing', () => {
  it('drops delivered and refused leaves, and stops at one that got no answer or a 5xx', async () => {
    for (const roomId of ['ok', 'gone', 'busy', 'later'])
      addPendingLeave({ scope: 'channel', roomId });
    answers = {
      gone: () => Promise.reject(apiFailure(404, {})),
      busy: () => Promise.reject(apiFailure(503, {})),
    };
    await flushPendingLeaves();
    expect(sent).toEqual(['ok', 'gone', 'busy']);
    expect(readPendingLeaves().map((leave) => leave.roomId)).toEqual(['busy', 'later']);

    answers = { busy: () => Promise.reject(networkFailure()) };
    await flushPendingLeaves();
    expect(readPendingLeaves().map((leave) => leave.roomId)).toEqual(['busy', 'later']);

    answers = {};
    await flushPendingLeaves();
    expect(window.localStorage.getItem(PENDING_LEAVES_KEY)).toBeNull();
  });

  it('runs one flush at a time; a flush asked for meanwhile follows 500 ms after it', async () => {
    const deliver = holdAnswer('first');
    addPendingLeave({ scope: 'channel', roomId: 'first' });
    const running = flushPendingLeaves();
    await Promise.resolve();
    addPendingLeave({ scope: 'conversation', roomId: 'second' });
    await flushPendingLeaves();
    expect(sent).toEqual(['first']);

    deliver();
    await running;
    expect(sent).toEqual(['first']);
    await vi.advanceTimersByTimeAsync(500);
    expect(sent).toEqual(['first', 'second']);
    expect(readPendingLeaves()).toEqual([]);
  });

  it('skips a leave withdrawn while the flush runs, and the withdrawal waits for the leave in flight', async () => {
    const deliver = holdAnswer('first');
    addPendingLeave({ scope: 'channel', roomId: 'first' });
    addPendingLeave({ scope: 'channel', roomId: 'rejoined' });
    const flushing = flushPendingLeaves();
    await Promise.resolve();
    let withdrawn = false;
    const withdrawal = withdrawPendingLeave({ scope: 'channel', roomId: 'rejoined' }).then(() => {
      withdrawn = true;
    });
    await Promise.resolve();
    expect(withdrawn).toBe(false);

    deliver();
    await Promise.all([flushing, withdrawal]);
    expect(sent).toEqual(['first']);
    expect(readPendingLeaves()).toEqual([]);
  });

  it.each([
    ['offline', () => vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false)],
    ['signed out', () => useAuthStore.setState({ user: null, isAuthenticated: false })],
  ])('sends nothing while %s', async (_case, arrange) => {
    addPendingLeave({ scope: 'channel', roomId: 'v1' });
    arrange();
    await flushPendingLeaves();
    schedulePendingLeaveFlush();
    await vi.advanceTimersByTimeAsync(1000);
    expect(sent).toEqual([]);
    expect(readPendingLeaves()).toHaveLength(1);
  });
});
