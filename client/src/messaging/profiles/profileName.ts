// What the profile dialog calls a person: their name in the server it was opened from, else their
// own names, and when their server nickname is not just their display name, a chip saying so.
import type { ProfileSummary, ServerMember } from '../../core/records';
import { memberLabel } from '../composer/draftEditor';

function nonBlank(text: string | null | undefined): string | null {
  return text && text.trim() !== '' ? text : null;
}

/** Null once nothing names them: the view shows its "User" fallback. */
export function profileTitle(
  member: ServerMember | undefined,
  summary: Pick<ProfileSummary, 'displayName' | 'username'>,
): string | null {
  return (
    nonBlank(member ? memberLabel(member) : null) ??
    nonBlank(summary.displayName) ??
    nonBlank(summary.username)
  );
}

/**
 * The nickname when it differs from the display name beyond case and accents; "ADA" or "Adà" for
 * "Ada" is the same name and gets no chip.
 */
export function serverNickname(
  member: ServerMember | undefined,
  displayName: string,
  compare: (a: string, b: string) => number,
): string | null {
  const nickname = nonBlank(member?.nickname);
  if (nickname === null) return null;
  return compare(nickname, displayName) === 0 ? null : nickname;
}
