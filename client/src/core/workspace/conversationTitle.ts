import type { ConversationMember, ConversationSummary } from '../records';

/** What a view says for a conversation that has neither a name nor anyone to name it after. */
export interface ConversationTitleFallbacks {
  direct: string;
  group: string;
}

/** The person a direct conversation is with: the first member who is not the user, else the first. */
export function otherMember(
  summary: ConversationSummary,
  ownUserId: string | undefined,
): ConversationMember | undefined {
  return summary.members.find((member) => member.userId !== ownUserId) ?? summary.members[0];
}

/**
 * The conversation's trimmed name; else, for a direct conversation, the other person's display name,
 * and for a group the display names of its first three members.
 */
export function conversationTitle(
  summary: ConversationSummary,
  ownUserId: string | undefined,
  fallbacks: ConversationTitleFallbacks,
): string {
  const name = summary.name?.trim();
  if (name) return name;
  if (summary.type === 'direct') {
    const other = otherMember(summary, ownUserId)?.displayName.trim() ?? '';
    return other === '' ? fallbacks.direct : other;
  }
  const names = summary.members
    .slice(0, 3)
    .map((member) => member.displayName.trim())
    .filter((displayName) => displayName !== '');
  return names.length > 0 ? names.join(', ') : fallbacks.group;
}
