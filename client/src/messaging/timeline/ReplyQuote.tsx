import { CornerUpRight } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { ReplyReference } from '../../core/records';
import { quoteText } from './contentRule';
import { useMentionResolver } from './mentionLabels';
import './ReplyQuote.css';

export interface ReplyQuoteProps {
  reply: ReplyReference;
  serverId: string | null;
  /** False in conversations: mention tokens stay as written. */
  mentions?: boolean;
  /** A fixed text in place of the quoted content (a conversation's invite reads as such). */
  excerpt?: string;
}

/** The message being answered, one line, not clickable. */
export function ReplyQuote({ reply, serverId, mentions = true, excerpt }: ReplyQuoteProps) {
  const { t } = useTranslation();
  const resolve = useMentionResolver(serverId);
  const text = reply.isDeleted
    ? t('chat.deletedMessage')
    : (excerpt ?? quoteText(reply.content, mentions ? (mention) => resolve(mention).label : null));
  return (
    <div className="reply-quote" data-testid="reply-quote">
      <CornerUpRight className="reply-quote__icon" size={14} strokeWidth={1.75} aria-hidden />
      <span className="reply-quote__author">{reply.authorDisplayName}</span>
      <span
        className={
          reply.isDeleted ? 'reply-quote__text reply-quote__text--deleted' : 'reply-quote__text'
        }
        title={text}
      >
        {text}
      </span>
    </div>
  );
}
