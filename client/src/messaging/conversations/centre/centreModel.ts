// What the centre says about the conversation or draft it shows, worked out once for its parts.
import type { ConversationSummary } from '../../../core/records';
import { conversationTitle, otherMember } from '../../../core/workspace/conversationTitle';
import type { CentreSubject } from './conversationSelection';

export interface CentreFallbacks {
  direct: string;
  group: string;
  /** A draft contact without a display name. */
  draft: string;
}

/** The one person a direct conversation or a draft is with. */
export interface CentrePerson {
  userId: string;
  username: string;
  avatarUrl: string | null;
}

export interface CentreModel {
  /** Null for a draft. */
  conversation: ConversationSummary | null;
  /** The id the messages load by: the conversation's, or a draft's known direct conversation. */
  conversationId: string | null;
  isGroup: boolean;
  title: string;
  /** Picks the avatar's gradient. */
  avatarId: string;
  /** Null for groups. */
  person: CentrePerson | null;
}

export function centreModel(
  subject: CentreSubject,
  ownUserId: string | undefined,
  fallbacks: CentreFallbacks,
): CentreModel {
  if (subject.kind === 'draft') {
    const { contact } = subject;
    return {
      conversation: null,
      conversationId: subject.conversationId,
      isGroup: false,
      title: contact.displayName.trim() || fallbacks.draft,
      avatarId: contact.userId,
      person: contact,
    };
  }
  const { summary } = subject;
  const isGroup = summary.type === 'group';
  return {
    conversation: summary,
    conversationId: summary.id,
    isGroup,
    title: conversationTitle(summary, ownUserId, fallbacks),
    avatarId: summary.id,
    person: isGroup ? null : (otherMember(summary, ownUserId) ?? null),
  };
}

/** The user is an owner of the group. */
export function ownsConversation(
  conversation: ConversationSummary,
  ownUserId: string | undefined,
): boolean {
  return conversation.members.some((member) => member.userId === ownUserId && member.isOwner);
}

/** Some friend is not in the conversation yet, so there is someone to add. */
export function hasFriendToAdd(
  conversation: ConversationSummary,
  friends: readonly { userId: string }[],
): boolean {
  return friends.some(
    (friend) => !conversation.members.some((member) => member.userId === friend.userId),
  );
}
