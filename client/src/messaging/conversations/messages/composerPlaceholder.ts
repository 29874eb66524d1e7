// What the empty conversation field says: whom the message goes to.
import type { TranslationValues } from '../../../core/i18n';
import type { TranslationKey } from '../../../core/i18n';
import type { Contact, ConversationSummary } from '../../../core/records';
import { conversationTitle, otherMember } from '../../../core/workspace/conversationTitle';
import type { ConversationTitleFallbacks } from '../../../core/workspace/conversationTitle';

export interface Placeholder {
  key: TranslationKey;
  values?: TranslationValues;
}

export function composerPlaceholder(
  summary: ConversationSummary | null,
  contact: Contact | null,
  ownUserId: string | undefined,
  fallbacks: ConversationTitleFallbacks,
): Placeholder {
  if (summary?.type === 'group')
    return {
      key: 'social.conversationCenter.composer.group',
      values: { title: conversationTitle(summary, ownUserId, fallbacks) },
    };
  const other = summary ? otherMember(summary, ownUserId) : undefined;
  if (other)
    return {
      key: 'social.conversationCenter.composer.direct',
      values: { username: other.username },
    };
  if (!summary && contact)
    return {
      key: 'social.conversationCenter.composer.new',
      values: { username: contact.username },
    };
  return { key: 'social.conversationCenter.composer.default' };
}
