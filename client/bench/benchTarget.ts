// Which channel the page opens and how, from the address the driver loads:
// timeline.html?mode=bare|timeline&server=<id>&channel=<id>
import { isIdText } from '../src/core/idText';
import { TimelineUnderTest } from './timelineUnderTest';

export type BenchMode = 'timeline' | 'bare';

export interface BenchTarget {
  mode: BenchMode;
  serverId: string;
  channelId: string;
}

export function readBenchTarget(search: string): BenchTarget {
  const query = new URLSearchParams(search);
  const mode = query.get('mode');
  const serverId = query.get('server') ?? '';
  const channelId = query.get('channel') ?? '';
  if (mode !== 'timeline' && mode !== 'bare')
    throw new Error(`[bench] unknown mode ${String(mode)}`);
  if (!isIdText(serverId) || !isIdText(channelId))
    throw new Error('[bench] the address names no server and channel');
  if (mode === 'timeline' && TimelineUnderTest === null)
    throw new Error('[bench] this build has no timeline to measure');
  return { mode, serverId, channelId };
}
