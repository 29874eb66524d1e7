import { Headphones } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { Counter } from '../../../core/ui';
import { ConversationAvatar } from './ConversationAvatar';
import { activityTimestamp, formatActivityTime, lastMessageLine } from './inboxRules';

export interface InboxRowProps {
  summary: ConversationSummary;
  title: string;
  selected: boolean;
  unread: number;
  inVoice: number;
  onSelect: (conversationId: string) => void;
}

/** One conversation: who, when, what was said last, and whether anyone is talking in it. */
export function InboxRow({ summary, title, selected, unread, inVoice, onSelect }: InboxRowProps) {
  const { t, formatDate, formatNumber } = useTranslation();
  const isGroup = summary.type === 'group';
  const time = formatActivityTime(activityTimestamp(summary), formatDate);
  const preview = lastMessageLine(summary) ?? t('social.inbox.noMessages');
  return (
    <button
      type="button"
      className={`inbox-row${selected ? ' inbox-row--selected' : ''}`}
      aria-current={selected || undefined}
      data-testid="inbox-row"
      data-conversation-id={summary.id}
      onClick={() => {
        onSelect(summary.id);
      }}
    >
      <ConversationAvatar id={summary.id} title={title} isGroup={isGroup} size="sm" />
      <span className="inbox-row__top">
        <span className="inbox-row__title" title={title}>
          {title}
        </span>
        <Counter
          count={unread}
          label={t('notifications.center.unreadCount', { count: formatNumber(unread) })}
        />
      </span>
      <span className="inbox-row__preview" title={preview} data-testid="inbox-row-preview">
        {preview}
      </span>
      <span className="inbox-row__meta">
        <span className="inbox-row__type">
          {isGroup ? t('social.inbox.groupLabel') : t('social.inbox.directLabel')}
        </span>
        {inVoice > 0 ? (
          <span className="inbox-row__voice" data-testid="inbox-row-voice">
            <Headphones aria-hidden="true" />
            {t('social.inbox.inVoiceCount', { count: formatNumber(inVoice) })}
          </span>
        ) : null}
        {time ? <span className="inbox-row__time">{time}</span> : null}
      </span>
    </button>
  );
}
