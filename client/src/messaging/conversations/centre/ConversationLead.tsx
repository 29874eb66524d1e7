import { useTranslation } from '../../../core/i18n';
import { ConversationAvatar } from '../inbox/ConversationAvatar';
import type { CentreModel } from './centreModel';

/** Where the history begins: who this is with and what the line is for. */
export function ConversationLead({ model }: { model: CentreModel }) {
  const { t } = useTranslation();
  const { conversation, isGroup, person } = model;
  const handle = isGroup
    ? t('common.membersCount', { count: conversation?.members.length ?? 0 })
    : person
      ? `@${person.username}`
      : conversation
        ? t('social.conversationCenter.directLeadLabel')
        : t('social.conversationCenter.newLeadLabel');
  const text = isGroup
    ? t('social.conversationCenter.lead.group')
    : conversation
      ? t('social.conversationCenter.lead.direct')
      : t('social.conversationCenter.lead.new');

  return (
    <div className="conversation-lead">
      <ConversationAvatar
        id={model.avatarId}
        title={model.title}
        isGroup={isGroup}
        imageUrl={person?.avatarUrl}
        size="xl"
      />
      <h2 className="conversation-lead__title">{model.title}</h2>
      <p className="conversation-lead__handle">{handle}</p>
      <p className="conversation-lead__text">{text}</p>
    </div>
  );
}
