// The two four-bar signal badges of the user dock: the hub link and the voice server link.
import type { ConnectionQuality, VoiceScope } from '../records';
import type { RealtimeStatus } from '../stores/realtimeStore';

export interface Signal {
  /** Lit bars, 0 to 4. */
  bars: number;
  /** Drawn in the offline style. */
  offline: boolean;
  tooltip: string;
}

export function hubSignal(status: RealtimeStatus, latencyMs: number | null): Signal {
  if (status === 'disconnected' || status === 'error')
    return { bars: 4, offline: true, tooltip: 'Ping • bağlantı yok' };
  if (status === 'connecting') return { bars: 0, offline: false, tooltip: 'Ping • bağlanıyor' };
  if (latencyMs === null) return { bars: 3, offline: false, tooltip: 'Ping' };
  const bars = latencyMs <= 80 ? 4 : latencyMs <= 140 ? 3 : latencyMs <= 220 ? 2 : 1;
  return { bars, offline: false, tooltip: `Ping • ${String(Math.round(latencyMs))} ms` };
}

export interface VoiceLink {
  scope: VoiceScope | null;
  connecting: boolean;
  quality: ConnectionQuality;
}

// Keyed by string: the media library may report a quality this client does not know yet.
const QUALITY: Readonly<Partial<Record<string, { bars: number; word: string }>>> = {
  excellent: { bars: 4, word: 'çok iyi' },
  good: { bars: 3, word: 'iyi' },
  poor: { bars: 2, word: 'zayıf' },
  lost: { bars: 4, word: 'bağlantı koptu' },
  unknown: { bars: 1, word: 'ölçülüyor' },
};

export function voiceSignal({ scope, connecting, quality }: VoiceLink): Signal {
  if (connecting) return { bars: 0, offline: false, tooltip: 'Ses sunucusu • bağlanıyor' };
  if (scope === null) return { bars: 0, offline: false, tooltip: 'Ses sunucusu • bağlı değil' };
  const prefix = scope === 'conversation' ? 'Sesli sohbet' : 'Ses sunucusu';
  const { bars, word } = QUALITY[quality] ?? { bars: 1, word: 'ölçülüyor' };
  return { bars, offline: quality === 'lost', tooltip: `${prefix} • ${word}` };
}
