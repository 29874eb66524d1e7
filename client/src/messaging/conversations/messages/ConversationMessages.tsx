// A conversation's messages and its composer, for the conversation centre. Opening a conversation id
// makes it the active one (hub group, read notifications, newest page); a draft contact has no id
// yet, and its first message creates the direct conversation.
import type { ReactNode } from 'react';
import type { Contact } from '../../../core/records';
import { ConversationComposer } from './ConversationComposer';
import { ConversationTimeline } from './ConversationTimeline';
import { useConversationOpening } from './useConversationOpening';
import './ConversationMessages.css';

export interface ConversationMessagesProps {
  conversationId: string | null;
  contact: Contact | null;
  /** Introduces the conversation where its history begins. */
  lead: ReactNode;
  /** When set, replaces the composer's field: the service refuses messages while a block exists. */
  blockedNotice?: string;
}

export function ConversationMessages({
  conversationId,
  contact,
  lead,
  blockedNotice,
}: ConversationMessagesProps) {
  useConversationOpening(conversationId);
  return (
    <div className="conversation-messages" data-testid="conversation-messages">
      <div className="conversation-messages__timeline">
        <ConversationTimeline conversationId={conversationId} lead={lead} />
      </div>
      <ConversationComposer
        conversationId={conversationId}
        contact={contact}
        blockedNotice={blockedNotice}
      />
    </div>
  );
}
