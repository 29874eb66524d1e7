// Where the user talks, as the user panel names it.
import type { Channel, ConversationSummary, Server } from '../../core/records';

export type VoicePlace =
  | { scope: 'channel'; server: Server | undefined; channel: Channel | undefined }
  | { scope: 'conversation'; conversation: ConversationSummary | undefined };

/**
 * "Server / channel" for a channel (nothing when either is not loaded); for a call the
 * conversation's name, else its first three members, else `callFallback`.
 */
export function voiceLocation(place: VoicePlace, callFallback: string): string | null {
  if (place.scope === 'channel')
    return place.server && place.channel ? `${place.server.name} / ${place.channel.name}` : null;
  const conversation = place.conversation;
  const name = conversation?.name?.trim();
  if (name) return name;
  const members = (conversation?.members ?? [])
    .slice(0, 3)
    .map((member) => member.displayName || member.username);
  return members.length > 0 ? members.join(', ') : callFallback;
}
