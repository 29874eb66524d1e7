// Blocks stop direct messages and calls both ways; the centre says which way and why.
import type { TranslationKey } from '../../../core/i18n';
import type { BlockedUser } from '../../../core/records';

/** `blocked`: the user blocked the person; `blockedBy`: the person blocked the user. */
export type BlockState = 'none' | 'blocked' | 'blockedBy';

export function blockStateWith(
  userId: string | null,
  blockedUsers: readonly BlockedUser[],
  blockedByUsers: readonly BlockedUser[],
): BlockState {
  if (userId === null) return 'none';
  // The user's own block comes first: it is the one the user can lift.
  if (blockedUsers.some((entry) => entry.userId === userId)) return 'blocked';
  if (blockedByUsers.some((entry) => entry.userId === userId)) return 'blockedBy';
  return 'none';
}

/** The summary's note; earlier messages stay readable when the conversation exists. */
export function blockedSummaryKey(state: BlockState, hasHistory: boolean): TranslationKey | null {
  if (state === 'blocked')
    return hasHistory
      ? 'social.friendsCenter.summary.blockedWithHistory'
      : 'social.friendsCenter.summary.blocked';
  if (state === 'blockedBy')
    return hasHistory
      ? 'social.friendsCenter.summary.blockedByUserWithHistory'
      : 'social.friendsCenter.summary.blockedByUser';
  return null;
}

/** What the composer says in place of its field. */
export function blockedComposerKey(state: BlockState): TranslationKey | null {
  if (state === 'blocked') return 'social.friendsCenter.composer.blocked';
  if (state === 'blockedBy') return 'social.friendsCenter.composer.blockedByUser';
  return null;
}
