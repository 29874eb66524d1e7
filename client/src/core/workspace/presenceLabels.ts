// The user dock's presence texts: fixed Turkish labels in every language.
import type { ConversationSummary, Presence, Server, Channel } from '../records';

export const PRESENCE_CHOICES: readonly { presence: Presence; label: string }[] = [
  { presence: 'online', label: 'Çevrim içi' },
  { presence: 'idle', label: 'Dışarıda' },
  { presence: 'dnd', label: 'Meşgul' },
  { presence: 'offline', label: 'Çevrim dışı' },
];

export const SAVING_LABEL = 'Kaydediliyor...';

export function presenceLabel(presence: Presence): string {
  return PRESENCE_CHOICES.find((choice) => choice.presence === presence)?.label ?? presence;
}

/** Where the user talks: "server / channel", or the conversation's name or first members. */
export function voiceLocation(
  place:
    | { scope: 'channel'; server: Server | undefined; channel: Channel | undefined }
    | { scope: 'conversation'; conversation: ConversationSummary | undefined },
): string {
  if (place.scope === 'channel')
    return [place.server?.name, place.channel?.name].filter(Boolean).join(' / ') || 'Sesli sohbet';
  const conversation = place.conversation;
  if (conversation?.name?.trim()) return conversation.name;
  const names = (conversation?.members ?? [])
    .slice(0, 3)
    .map((member) => member.displayName || member.username);
  return names.length > 0 ? names.join(', ') : 'Sesli sohbet';
}
