// The conversation composer's draft and its send: one send at a time; the field is cleared at once
// so a new draft can be written while the message goes out, and a failed send gives the text back
// unless a new draft took its place.
import { useCallback, useRef, useState } from 'react';
import { isAxiosError } from 'axios';
import { describeError } from '../../../core/session/describeError';
import { useAuthStore } from '../../../core/stores/authStore';
import { reloadFriendsOverview } from '../../../core/stores/backgroundReloads';
import { useToastStore } from '../../../core/stores/toastStore';
import { sendConversationMessage } from './conversationSend';
import type { ConversationSendTarget } from './conversationSend';

export interface ConversationSend {
  draft: string;
  setDraft: (text: string) => void;
  sending: boolean;
  canSend: boolean;
  send: () => Promise<void>;
}

/** The service refuses a direct message while either side blocks the other or they may not write. */
function isRefused(error: unknown): boolean {
  return isAxiosError(error) && error.response?.status === 403;
}

export function useConversationSend(target: ConversationSendTarget): ConversationSend {
  const [draft, setDraftState] = useState('');
  const current = useRef('');
  // A counter, not a flag: it guards re-entry before React has drawn the disabled button.
  const running = useRef(0);
  const [sending, setSending] = useState(false);
  const signedIn = useAuthStore((state) => state.user !== null);

  const setDraft = useCallback((text: string) => {
    current.current = text;
    setDraftState(text);
  }, []);

  const { conversationId, contact } = target;
  const send = useCallback(async () => {
    const text = current.current.trim();
    if (text === '' || !signedIn || running.current > 0) return;
    running.current += 1;
    setSending(true);
    setDraft('');
    try {
      await sendConversationMessage({ conversationId, contact }, text);
    } catch (error) {
      if (isRefused(error)) void reloadFriendsOverview();
      if (current.current.trim() === '') setDraft(text);
      useToastStore.getState().error(describeError(error, 'chat.sendFailed'));
    } finally {
      running.current -= 1;
      setSending(running.current > 0);
    }
  }, [conversationId, contact, signedIn, setDraft]);

  return { draft, setDraft, sending, canSend: !sending && draft.trim() !== '', send };
}
