// What the page opens and how, from the address the driver loads:
// timeline.html?mode=bare|timeline&server=<id>&channel=<id> (a channel) or
// timeline.html?mode=bare|timeline&conversation=<id> (a conversation)
import { isIdText } from '../src/core/idText';
import { TimelineUnderTest } from './timelineUnderTest';

export type BenchMode = 'timeline' | 'bare';

export type BenchScope =
  | { kind: 'channel'; serverId: string; channelId: string }
  | { kind: 'conversation'; conversationId: string };

export interface BenchTarget {
  mode: BenchMode;
  scope: BenchScope;
}

function readScope(query: URLSearchParams): BenchScope {
  const conversationId = query.get('conversation');
  if (conversationId !== null) {
    if (!isIdText(conversationId)) throw new Error('[bench] the address names no conversation');
    return { kind: 'conversation', conversationId };
  }
  const serverId = query.get('server') ?? '';
  const channelId = query.get('channel') ?? '';
  if (!isIdText(serverId) || !isIdText(channelId))
    throw new Error('[bench] the address names no server and channel');
  return { kind: 'channel', serverId, channelId };
}

export function readBenchTarget(search: string): BenchTarget {
  const query = new URLSearchParams(search);
  const mode = query.get('mode');
  if (mode !== 'timeline' && mode !== 'bare')
    throw new Error(`[bench] unknown mode ${String(mode)}`);
  const scope = readScope(query);
  if (mode === 'timeline' && scope.kind === 'channel' && TimelineUnderTest === null)
    throw new Error('[bench] this build has no timeline to measure');
  return { mode, scope };
}

/** The id the scope's messages are kept under in their store. */
export function scopeIdOf(scope: BenchScope): string {
  return scope.kind === 'channel' ? scope.channelId : scope.conversationId;
}
