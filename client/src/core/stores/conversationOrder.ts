import type { ConversationSummary } from '../records';

/** The time a conversation sorts by: its last message, or its last change when it has none. */
function activityTime(summary: ConversationSummary): number {
  const time = Date.parse(summary.lastMessageAt ?? summary.updatedAt);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** Newest activity first; equal times keep their order, unreadable times go last. */
export function orderConversationSummaries(
  summaries: Iterable<ConversationSummary>,
): ConversationSummary[] {
  return [...summaries].sort((a, b) => {
    const difference = activityTime(b) - activityTime(a);
    return Number.isNaN(difference) ? 0 : difference;
  });
}
