// What the friends workspace has selected, kept valid as conversations come and go, and what the
// centre shows for it.
import type { Contact, ConversationSummary, Friend } from '../../../core/records';
import { orderConversationSummaries } from '../../../core/stores/conversationOrder';

export interface ConversationSelection {
  selectedConversationId: string | null;
  selectedDirectContact: Contact | null;
}

type Summaries = Readonly<Record<string, ConversationSummary | undefined>>;

/**
 * The conversation the selection should move to (null: none), or undefined when it stands. A draft
 * gives way to its conversation once that is loaded; its id may only have reached the friends list.
 * Without a draft, a missing or vanished conversation is replaced by the newest one.
 */
export function selectionCorrection(
  selection: ConversationSelection,
  summaries: Summaries,
  friends: readonly Friend[],
): string | null | undefined {
  const draft = selection.selectedDirectContact;
  if (draft) {
    const conversationId =
      draft.directConversationId ??
      friends.find((friend) => friend.userId === draft.userId)?.directConversationId;
    return conversationId && summaries[conversationId] ? conversationId : undefined;
  }
  const selectedId = selection.selectedConversationId;
  const [newest] = orderConversationSummaries(
    Object.values(summaries).filter((summary) => summary !== undefined),
  );
  if (!newest) return selectedId === null ? undefined : null;
  if (selectedId !== null && summaries[selectedId]) return undefined;
  return newest.id;
}

/** What the centre shows: a loaded conversation, a person to write to, or nothing. */
export type CentreSubject =
  | { kind: 'conversation'; summary: ConversationSummary }
  | { kind: 'draft'; contact: Contact; conversationId: string | null };

export function centreSubject(
  selection: ConversationSelection,
  summaries: Summaries,
): CentreSubject | null {
  const { selectedConversationId, selectedDirectContact: draft } = selection;
  const conversationId = selectedConversationId ?? draft?.directConversationId ?? null;
  const summary = conversationId === null ? undefined : summaries[conversationId];
  if (summary) return { kind: 'conversation', summary };
  if (draft) return { kind: 'draft', contact: draft, conversationId };
  return null;
}
