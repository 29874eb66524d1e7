import type { ReactNode } from 'react';
import { useTranslation } from '../../../core/i18n';
import { Badge } from '../../../core/ui';
import { ConversationAvatar } from '../inbox/ConversationAvatar';
import { formatActivityTime } from '../inbox/inboxRules';
import type { BlockState } from './blockState';
import type { CentreModel } from './centreModel';

export interface CentreHeaderProps {
  model: CentreModel;
  block: BlockState;
  inVoice: number;
  /** The actions, when there is a conversation to act on. */
  children?: ReactNode;
}

export function CentreHeader({ model, block, inVoice, children }: CentreHeaderProps) {
  const { t, formatDate, formatNumber } = useTranslation();
  const { conversation, isGroup, person } = model;
  const lastMessageAt = formatActivityTime(conversation?.lastMessageAt ?? '', formatDate);
  const subtitle = isGroup
    ? t('social.conversationCenter.groupSubtitle', {
        count: formatNumber(conversation?.members.length ?? 0),
      })
    : !conversation
      ? t('social.conversationCenter.newSubtitle')
      : person
        ? t('social.conversationCenter.directSubtitle', { username: person.username })
        : t('social.conversationCenter.defaultSubtitle');

  return (
    <header className="conversation-centre__header">
      <ConversationAvatar
        id={model.avatarId}
        title={model.title}
        isGroup={isGroup}
        imageUrl={person?.avatarUrl}
        size="lg"
      />
      <div className="conversation-centre__titles">
        <p className="kicker">
          {isGroup
            ? t('social.conversationCenter.groupConversation')
            : t('social.conversationCenter.directMessage')}
        </p>
        <h1 className="conversation-centre__title" title={model.title} data-testid="centre-title">
          {model.title}
        </h1>
        <p className="conversation-centre__subtitle" title={subtitle}>
          {subtitle}
        </p>
        <div className="conversation-centre__chips" data-testid="conversation-chips">
          <Badge tone="tide">
            {isGroup
              ? t('social.conversationCenter.groupTypeChip')
              : t('social.conversationCenter.directTypeChip')}
          </Badge>
          {inVoice > 0 ? (
            <Badge tone="ok">
              {t('social.inbox.inVoiceCount', { count: formatNumber(inVoice) })}
            </Badge>
          ) : null}
          {lastMessageAt ? (
            <Badge>{t('social.friendsCenter.lastMessageAt', { value: lastMessageAt })}</Badge>
          ) : null}
          {block === 'blocked' ? <Badge tone="danger">{t('social.state.blocked')}</Badge> : null}
          {block === 'blockedBy' ? (
            <Badge tone="danger">{t('social.friendsCenter.blockedByUserChip')}</Badge>
          ) : null}
        </div>
      </div>
      {children}
    </header>
  );
}
