// The input under a conversation: plain text only (no mentions, commands, files, polls, voice
// messages or replies; the attach, GIF and emoji buttons show as unavailable). Enter sends.
import { useRef } from 'react';
import type { KeyboardEvent } from 'react';
import { ImagePlay, Paperclip, Smile } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import type { Contact } from '../../../core/records';
import { useAuthStore } from '../../../core/stores/authStore';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { IconButton } from '../../../core/ui';
import { ComposerSendButton } from '../../composer/ComposerSendButton';
import { useAutosizeInput } from '../../composer/useAutosizeInput';
import { useTypingAnnouncer } from '../../composer/useTypingAnnouncer';
import { composerPlaceholder } from './composerPlaceholder';
import { useConversationSend } from './useConversationSend';
import '../../composer/ChannelComposer.css';
import './ConversationComposer.css';

export interface ConversationComposerProps {
  conversationId: string | null;
  contact: Contact | null;
  /** Replaces the field: the service refuses messages here. */
  blockedNotice?: string;
}

export function ConversationComposer({
  conversationId,
  contact,
  blockedNotice,
}: ConversationComposerProps) {
  const { t } = useTranslation();
  const inputRef = useRef<HTMLTextAreaElement>(null);
  const summary = useConversationStore((state) =>
    conversationId ? (state.summaries[conversationId] ?? null) : null,
  );
  const ownUserId = useAuthStore((state) => state.user?.id);
  const { draft, setDraft, sending, canSend, send } = useConversationSend({
    conversationId,
    contact,
  });
  const announceTyping = useTypingAnnouncer('conversation', conversationId);
  useAutosizeInput(inputRef, draft);
  const placeholder = composerPlaceholder(summary, contact, ownUserId, {
    direct: t('social.conversationCenter.directConversation'),
    group: t('social.conversationCenter.groupConversation'),
  });
  const placeholderText = t(placeholder.key, placeholder.values);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void send();
    }
  };

  const blocked = blockedNotice !== undefined && blockedNotice !== '';
  return (
    <div className="composer conversation-composer" data-testid="conversation-composer">
      <div className={`composer__box${sending ? ' composer__box--sending' : ''}`}>
        <IconButton label={t('chat.attachFile')} icon={<Paperclip />} disabled />
        {blocked ? (
          <p className="conversation-composer__notice" data-testid="composer-blocked-notice">
            {blockedNotice}
          </p>
        ) : (
          <textarea
            ref={inputRef}
            className="composer__input"
            data-testid="composer-input"
            rows={1}
            value={draft}
            placeholder={placeholderText}
            aria-label={placeholderText}
            onChange={(event) => {
              const text = event.target.value;
              setDraft(text);
              if (text !== '') announceTyping();
            }}
            onKeyDown={onKeyDown}
          />
        )}
        <IconButton label={t('chat.addGif')} icon={<ImagePlay />} disabled />
        <IconButton label={t('chat.emoji')} icon={<Smile />} disabled />
        <ComposerSendButton
          sending={sending}
          disabled={blocked || !canSend}
          onSend={() => void send()}
        />
      </div>
    </div>
  );
}
