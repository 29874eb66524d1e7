// What the quick switcher offers and how a query ranks it. Pure: the view gathers the store data.
import { lowerCase } from '../i18n';
import type { TranslationKey, TranslationValues } from '../i18n';
import type { Channel, ChannelType, ConversationSummary, Server } from '../records';

export const SWITCHER_LIMIT = 30;

export type SwitcherEntry =
  | { kind: 'server'; key: string; name: string; detail: null; serverId: string }
  | {
      kind: 'channel';
      key: string;
      name: string;
      detail: string;
      serverId: string;
      channelId: string;
      channelType: ChannelType;
    }
  | { kind: 'conversation'; key: string; name: string; detail: string; conversationId: string };

export interface SwitcherSources {
  servers: readonly Server[];
  /** Loaded channels per server id. */
  channels: Readonly<Record<string, readonly Channel[] | undefined>>;
  /** In the order the inbox shows them. */
  conversations: readonly ConversationSummary[];
  currentUserId: string | null;
}

type Translate = (key: TranslationKey, values?: TranslationValues) => string;

function canView(channel: Channel): boolean {
  return (
    channel.effectivePermissions.includes('ViewChannel') ||
    channel.effectivePermissions.includes('Administrator')
  );
}

function conversationName(
  conversation: ConversationSummary,
  currentUserId: string | null,
  t: Translate,
): string {
  const name = conversation.name?.trim();
  if (name) return name;
  const others = conversation.members
    .filter((member) => member.userId !== currentUserId)
    .map((member) => member.displayName || member.username)
    .filter(Boolean);
  return others.length > 0 ? others.join(', ') : t('quickSwitcher.unknown');
}

/** Servers, then the loaded channels of each that the user may view, then conversations. */
export function buildSwitcherEntries(sources: SwitcherSources, t: Translate): SwitcherEntry[] {
  const servers = sources.servers.map((server): SwitcherEntry => ({
    kind: 'server',
    key: `server:${server.id}`,
    name: server.name,
    detail: null,
    serverId: server.id,
  }));
  const channels = sources.servers.flatMap((server) =>
    (sources.channels[server.id] ?? []).filter(canView).map((channel): SwitcherEntry => ({
      kind: 'channel',
      key: `channel:${channel.id}`,
      name: channel.name,
      detail: server.name,
      serverId: server.id,
      channelId: channel.id,
      channelType: channel.type,
    })),
  );
  const conversations = sources.conversations.map((conversation): SwitcherEntry => ({
    kind: 'conversation',
    key: `conversation:${conversation.id}`,
    name: conversationName(conversation, sources.currentUserId, t),
    detail:
      conversation.type === 'group'
        ? t('quickSwitcher.groupDmDetail', { count: conversation.members.length })
        : t('quickSwitcher.directDmDetail'),
    conversationId: conversation.id,
  }));
  return [...servers, ...channels, ...conversations];
}

/** Equal 1000, prefix 500, contained at position p 200 − p; null when the name does not contain it. */
export function scoreName(name: string, query: string): number | null {
  const haystack = lowerCase(name);
  const needle = lowerCase(query);
  if (haystack === needle) return 1000;
  if (haystack.startsWith(needle)) return 500;
  const position = haystack.indexOf(needle);
  return position < 0 ? null : 200 - position;
}

/** The rows for a query: the best first, ties in list order, at most 30. */
export function matchSwitcherEntries(
  entries: readonly SwitcherEntry[],
  query: string,
): SwitcherEntry[] {
  const trimmed = query.trim();
  if (trimmed === '') return entries.slice(0, SWITCHER_LIMIT);
  return entries
    .map((entry, index) => ({ entry, index, score: scoreName(entry.name, trimmed) }))
    .filter(
      (row): row is { entry: SwitcherEntry; index: number; score: number } => row.score !== null,
    )
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .slice(0, SWITCHER_LIMIT)
    .map((row) => row.entry);
}

/** Arrow keys wrap around the list; an empty list has no highlight to move. */
export function moveHighlight(current: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (((current + step) % count) + count) % count;
}

/** A highlight left beyond a shrunken list moves to its last row. */
export function clampHighlight(current: number, count: number): number {
  return Math.max(0, Math.min(current, count - 1));
}
