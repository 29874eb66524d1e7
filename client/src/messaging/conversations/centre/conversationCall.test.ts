// Ringing a conversation: into the call first, then the ping, with one toast for the outcome.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../../core/i18n';
import { aSummary } from '../../../core/stores/fixtures.testkit';
import { useToastStore } from '../../../core/stores/toastStore';
import { useVoiceStore } from '../../../core/stores/voiceStore';
import { apiFailure } from '../../../core/testing/apiFailure.testkit';
import { callConversation } from './conversationCall';

const engine = vi.hoisted(() => ({
  joinConversationVoice: vi.fn(),
  leaveConversationVoice: vi.fn(),
  pingConversationVoice: vi.fn(),
  refreshConversationVoiceParticipants: vi.fn(),
}));
vi.mock('../../../voice/voiceEngine', () => ({ voiceEngine: engine }));

const steps: string[] = [];

function toasts(): string[][] {
  return useToastStore.getState().toasts.map((toast) => [toast.type, toast.message]);
}

beforeEach(() => {
  setLanguagePreference('en');
  useVoiceStore.getState().resetAll();
  useToastStore.setState({ toasts: [] });
  steps.length = 0;
  engine.joinConversationVoice.mockImplementation((id: string) => {
    steps.push(`join ${id}`);
    useVoiceStore.getState().setActiveConversation(id);
    return Promise.resolve();
  });
  engine.pingConversationVoice.mockImplementation((id: string) => {
    steps.push(`ping ${id}`);
    return Promise.resolve();
  });
  engine.refreshConversationVoiceParticipants.mockImplementation((id: string) => {
    steps.push(`refresh ${id}`);
    return Promise.resolve();
  });
});

afterEach(() => {
  vi.clearAllMocks();
});

describe('calling a conversation', () => {
  it.each([
    ['direct', 'Call notification sent'],
    ['group', 'Group call notification sent'],
  ] as const)('joins a %s call first, then rings', async (type, sent) => {
    await callConversation(aSummary({ id: 'c1', type }));
    expect(steps).toEqual(['join c1', 'ping c1', 'refresh c1']);
    expect(toasts()).toEqual([['success', sent]]);
  });

  it('rings without joining again when already in the call', async () => {
    useVoiceStore.getState().setActiveConversation('c1');
    await callConversation(aSummary({ id: 'c1' }));
    expect(steps).toEqual(['ping c1', 'refresh c1']);
  });

  it('rings nobody when the join fails (the engine has said why)', async () => {
    engine.joinConversationVoice.mockResolvedValue(undefined);
    await callConversation(aSummary({ id: 'c1' }));
    expect(engine.pingConversationVoice).not.toHaveBeenCalled();
    expect(toasts()).toEqual([]);
  });

  it.each([
    [
      'the service says why',
      apiFailure(403, { code: 'voice.conversation_call_blocked' }),
      'You cannot start a call in this conversation.',
    ],
    ['the fallback text', new Error('boom'), 'The call notification could not be sent.'],
  ])('shows %s when the ping fails', async (_, failure, text) => {
    engine.pingConversationVoice.mockRejectedValue(failure);
    useVoiceStore.getState().setActiveConversation('c1');
    await callConversation(aSummary({ id: 'c1' }));
    expect(toasts()).toEqual([['error', text]]);
  });
});
