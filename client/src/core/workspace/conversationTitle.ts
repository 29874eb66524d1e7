import type { ConversationSummary } from '../records';

/** A conversation's name, else the other people in it; null when neither says anything. */
export function conversationTitle(
  summary: ConversationSummary,
  ownUserId: string | undefined,
): string | null {
  if (summary.name?.trim()) return summary.name;
  const others = summary.members
    .filter((member) => member.userId !== ownUserId)
    .map((member) => member.displayName || member.username);
  return others.length > 0 ? others.join(', ') : null;
}
