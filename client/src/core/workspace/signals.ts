// The two four-bar signal badges of the user dock: the hub link and the voice server link.
import type { TranslationKey, Translator } from '../i18n';
import type { ConnectionQuality, VoiceScope } from '../records';
import type { RealtimeStatus } from '../stores/realtimeStore';

export interface Signal {
  /** Lit bars, 0 to 4. */
  bars: number;
  /** Drawn in the offline style. */
  offline: boolean;
  tooltip: string;
}

type Translate = Translator['t'];

export function hubSignal(t: Translate, status: RealtimeStatus, latencyMs: number | null): Signal {
  if (status === 'disconnected' || status === 'error')
    return { bars: 4, offline: true, tooltip: t('dock.ping.disconnected') };
  if (status === 'connecting')
    return { bars: 0, offline: false, tooltip: t('dock.ping.connecting') };
  if (latencyMs === null) return { bars: 3, offline: false, tooltip: t('dock.ping.unknown') };
  const bars = latencyMs <= 80 ? 4 : latencyMs <= 140 ? 3 : latencyMs <= 220 ? 2 : 1;
  return {
    bars,
    offline: false,
    tooltip: t('dock.ping.latency', { value: Math.round(latencyMs) }),
  };
}

export interface VoiceLink {
  scope: VoiceScope | null;
  connecting: boolean;
  quality: ConnectionQuality;
}

const MEASURING = { bars: 1, word: 'dock.voice.signal.measuring' } as const;

// Keyed by string: the media library may report a quality this client does not know yet.
const QUALITY: Readonly<Partial<Record<string, { bars: number; word: TranslationKey }>>> = {
  excellent: { bars: 4, word: 'dock.voice.signal.excellent' },
  good: { bars: 3, word: 'dock.voice.signal.good' },
  poor: { bars: 2, word: 'dock.voice.signal.poor' },
  lost: { bars: 4, word: 'dock.voice.signal.lost' },
};

export function voiceSignal(t: Translate, { scope, connecting, quality }: VoiceLink): Signal {
  const server = t('dock.voice.server');
  if (scope === null)
    return {
      bars: 0,
      offline: false,
      tooltip: `${server} • ${t('dock.voice.signal.notConnected')}`,
    };
  if (connecting)
    return { bars: 0, offline: false, tooltip: `${server} • ${t('dock.voice.signal.connecting')}` };
  const prefix = scope === 'conversation' ? t('dock.voice.call') : server;
  const { bars, word } = QUALITY[quality] ?? MEASURING;
  return { bars, offline: quality === 'lost', tooltip: `${prefix} • ${t(word)}` };
}
