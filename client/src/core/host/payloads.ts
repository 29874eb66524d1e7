// Guards for what the host sends. A malformed payload is dropped rather than handed to a feature.
import type {
  AppUpdateInfo,
  GlobalShortcutEvent,
  TokenPair,
  TrayActionPayload,
  UpdaterProgressPayload,
  WindowSize,
} from './types';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isNullableString(value: unknown): value is string | null {
  return value === null || typeof value === 'string';
}

function isNullableInteger(value: unknown): value is number | null {
  return value === null || (typeof value === 'number' && Number.isInteger(value));
}

export function parseTrayAction(payload: unknown): TrayActionPayload | null {
  if (!isRecord(payload)) return null;
  const { kind, presence } = payload;
  if (kind !== 'logout' && kind !== 'setPresence') return null;
  const normalised = presence ?? null;
  if (!isNullableString(normalised)) return null;
  return { kind, presence: normalised };
}

export function parseUpdaterProgress(payload: unknown): UpdaterProgressPayload | null {
  if (!isRecord(payload)) return null;
  const { kind, version } = payload;
  const contentLength = payload.contentLength ?? null;
  const chunkLength = payload.chunkLength ?? null;
  const downloadedBytes = payload.downloadedBytes ?? null;
  if (kind !== 'started' && kind !== 'progress' && kind !== 'finished' && kind !== 'error') {
    return null;
  }
  if (typeof version !== 'string') return null;
  if (
    !isNullableInteger(contentLength) ||
    !isNullableInteger(chunkLength) ||
    !isNullableInteger(downloadedBytes)
  ) {
    return null;
  }
  return { kind, version, contentLength, chunkLength, downloadedBytes };
}

export function parseAppUpdateInfo(answer: unknown): AppUpdateInfo | null {
  if (answer === null || answer === undefined) return null;
  if (!isRecord(answer)) throw new Error('Unexpected update answer from the host.');
  const { version, currentVersion } = answer;
  const notes = answer.notes ?? null;
  const pubDate = answer.pubDate ?? null;
  if (
    typeof version !== 'string' ||
    typeof currentVersion !== 'string' ||
    !isNullableString(notes) ||
    !isNullableString(pubDate)
  ) {
    throw new Error('Unexpected update answer from the host.');
  }
  return { version, currentVersion, notes, pubDate };
}

/** A list of URL strings; anything that is not a string is dropped. */
export function parseUrlList(payload: unknown): string[] | null {
  if (payload === null || payload === undefined) return null;
  if (!Array.isArray(payload)) return null;
  return payload.filter((item): item is string => typeof item === 'string');
}

export function parseGlobalShortcutEvent(message: unknown): GlobalShortcutEvent | null {
  if (!isRecord(message)) return null;
  const { shortcut, id, state } = message;
  if (typeof shortcut !== 'string' || typeof id !== 'number') return null;
  if (state !== 'Pressed' && state !== 'Released') return null;
  return { shortcut, id, state };
}

export function parseWindowSize(payload: unknown): WindowSize | null {
  if (!isRecord(payload)) return null;
  const { width, height } = payload;
  if (typeof width !== 'number' || typeof height !== 'number') return null;
  if (!Number.isFinite(width) || !Number.isFinite(height)) return null;
  return { width, height };
}

export function parseTokenPair(value: unknown): TokenPair | null {
  if (!isRecord(value)) return null;
  const { accessToken, refreshToken } = value;
  if (typeof accessToken !== 'string' || typeof refreshToken !== 'string') return null;
  if (accessToken === '' || refreshToken === '') return null;
  return { accessToken, refreshToken };
}

export function expectBoolean(answer: unknown, request: string): boolean {
  if (typeof answer !== 'boolean')
    throw new Error(`Unexpected answer to ${request} from the host.`);
  return answer;
}
