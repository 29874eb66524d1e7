// How a voice participant reads on the stage and in the sidebar rows: speaking, muted, muted only for
// this user, and the colour of a participant without a picture.
import type { TranslationKey } from '../core/i18n';
import type { ServerMember, User, VoiceParticipant } from '../core/records';

export interface ParticipantLook {
  /** Drawn as speaking: speaking, with the microphone on, and not muted by this user. */
  speaking: boolean;
  state: TranslationKey;
  note: TranslationKey;
}

/** `locallyMuted` is never true for the user's own entry. */
export function participantLook(entry: VoiceParticipant, locallyMuted: boolean): ParticipantLook {
  const speaking = entry.isSpeaking && !entry.isMuted && !locallyMuted;
  const state: TranslationKey = speaking
    ? 'voice.view.stateSpeaking'
    : locallyMuted
      ? 'voice.view.stateLocallyMuted'
      : entry.isMuted
        ? 'voice.view.stateMicOff'
        : 'voice.view.stateReady';
  const note: TranslationKey = locallyMuted
    ? 'voice.view.noteOnlyYouMuted'
    : entry.isMuted
      ? 'voice.view.noteMicOff'
      : 'voice.view.noteLineOpen';
  return { speaking, state, note };
}

/** The entry's own picture, else the member's, else the signed-in user's for their own entry. */
export function participantImage(
  entry: VoiceParticipant,
  member: ServerMember | undefined,
  ownUser: User | null,
): string | null {
  return (
    entry.avatarUrl ??
    member?.avatarUrl ??
    (entry.userId === ownUser?.id ? ownUser.avatarUrl : null)
  );
}

/** People speaking with their microphone on. */
export function speakingCount(entries: readonly VoiceParticipant[]): number {
  return entries.filter((entry) => entry.isSpeaking && !entry.isMuted).length;
}

export const AVATAR_COLOURS = [
  '#4b8eff',
  '#5a78c9',
  '#3f567a',
  '#6f88c9',
  '#44629d',
  '#516ca8',
] as const;

/** The same user always gets the same colour. */
export function avatarColour(userId: string): string {
  let hash = 0;
  for (let index = 0; index < userId.length; index += 1)
    hash = userId.charCodeAt(index) + (hash << 5) - hash;
  return AVATAR_COLOURS[Math.abs(hash) % AVATAR_COLOURS.length] ?? AVATAR_COLOURS[0];
}

/** An icon a sidebar row shows after the name. */
export type RowMark = 'serverMuted' | 'micOff' | 'selfDeafened';

/**
 * Only in the channel the user is connected to: a moderator's mute, else the own mute; and the
 * user's own row while deafened.
 */
export function rowMarks(
  entry: VoiceParticipant,
  facts: { connected: boolean; serverMuted: boolean; ownDeafened: boolean },
): RowMark[] {
  if (!facts.connected) return [];
  const marks: RowMark[] = [];
  if (facts.serverMuted) marks.push('serverMuted');
  else if (entry.isMuted) marks.push('micOff');
  if (facts.ownDeafened) marks.push('selfDeafened');
  return marks;
}
