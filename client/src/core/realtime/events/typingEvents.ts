// Someone started typing in a channel or a conversation.
import { showTyping } from '../typing';
import { textField } from './payload';
import type { HubEventHandler, HubPayload } from './payload';

function typingIn(scopeField: string): HubEventHandler {
  return (payload: HubPayload) => {
    const scopeId = textField(payload, scopeField);
    const userId = textField(payload, 'userId');
    if (!scopeId || !userId) return;
    const username = textField(payload, 'username') ?? '';
    showTyping({
      channelId: scopeId,
      userId,
      username,
      displayName: textField(payload, 'displayName') ?? username,
    });
  };
}

export const typingEvents = {
  TypingStarted: typingIn('channelId'),
  ConversationTypingStarted: typingIn('conversationId'),
};
