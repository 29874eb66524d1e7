// What the centre of the server workspace shows; the first matching case wins.
import type { Channel, ScreenShareRecord } from '../records';

export type CentreContent =
  | { kind: 'screenShare'; share: ScreenShareRecord }
  | { kind: 'voice'; channel: Channel }
  | { kind: 'text'; channel: Channel }
  | { kind: 'waiting' };

export interface CentreInputs {
  channels: readonly Channel[];
  activeChannelId: string | null;
  activeTextChannelId: string | null;
  activeScreenShareUserId: string | null;
  screenShares: readonly ScreenShareRecord[];
  /** The voice channel the user is in, when it is a channel voice session. */
  voiceChannelId: string | null;
}

export function centreContent(inputs: CentreInputs): CentreContent {
  const find = (id: string | null) => inputs.channels.find((channel) => channel.id === id);
  const share = inputs.screenShares.find(
    (entry) => entry.userId === inputs.activeScreenShareUserId,
  );
  if (share && find(inputs.voiceChannelId)?.type === 'voice') return { kind: 'screenShare', share };
  const active = find(inputs.activeChannelId);
  if (active?.type === 'voice') return { kind: 'voice', channel: active };
  const text = [active, find(inputs.activeTextChannelId)].find((entry) => entry?.type === 'text');
  return text ? { kind: 'text', channel: text } : { kind: 'waiting' };
}

/** The topic of the first text channel that has one. */
export function serverFocusText(channels: readonly Channel[]): string | null {
  return (
    channels.find((channel) => channel.type === 'text' && channel.topic?.trim())?.topic ?? null
  );
}
