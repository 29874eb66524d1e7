// Moving a member to another voice channel by dragging their row: the drag starts once the pointer
// has moved a few pixels with the primary button held, and ends over a voice channel or nowhere.
import { serverApi } from '../../core/api/serverApi';
import { describeError } from '../../core/session/describeError';
import { useToastStore } from '../../core/stores/toastStore';

export const DRAG_THRESHOLD_PX = 6;
/** Set by the channel sidebar on the element that holds a voice channel's row and its people. */
export const VOICE_CHANNEL_ATTRIBUTE = 'data-voice-channel-id';

export interface MemberPress {
  userId: string;
  name: string;
  fromChannelId: string;
  startX: number;
  startY: number;
}

export interface MemberDrag extends MemberPress {
  x: number;
  y: number;
  /** The voice channel under the pointer, when it is not the member's own. */
  targetChannelId: string | null;
}

export function passedThreshold(press: MemberPress, x: number, y: number): boolean {
  return Math.hypot(x - press.startX, y - press.startY) >= DRAG_THRESHOLD_PX;
}

/** The voice channel whose area is under the point, if any. */
export function voiceChannelAt(x: number, y: number): string | null {
  const area = document
    .elementFromPoint(x, y)
    ?.closest<HTMLElement>(`[${VOICE_CHANNEL_ATTRIBUTE}]`);
  return area?.getAttribute(VOICE_CHANNEL_ATTRIBUTE) ?? null;
}

/** The drag as it stands with the pointer at (x, y). */
export function dragAt(press: MemberPress, x: number, y: number, overChannelId: string | null) {
  const targetChannelId = overChannelId === press.fromChannelId ? null : overChannelId;
  return { ...press, x, y, targetChannelId };
}

/** Asks the service to move the member; the moved user's own client then switches rooms. */
export async function moveMember(serverId: string, drag: MemberDrag): Promise<void> {
  if (drag.targetChannelId === null) return;
  try {
    await serverApi.moveMemberVoiceChannel(serverId, drag.userId, drag.targetChannelId);
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'moderation.moveMemberFailed'));
  }
}
