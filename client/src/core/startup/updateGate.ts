// The startup update gate as a pure state machine: the root view feeds it what the host reports and
// draws what it holds. Texts stay keys until drawn, so a language switch redraws them.
import type { TranslationKey, TranslationValues } from '../i18n';
import type { UpdaterProgressPayload } from '../host/types';
import { formatByteSize } from '../i18n/byteSize';

export type UpdateGatePhase = 'idle' | 'checking' | 'downloading' | 'error';

export type UpdateGateDetail =
  { key: TranslationKey; values?: TranslationValues } | { text: string };

export interface UpdateGateState {
  phase: UpdateGatePhase;
  version: string | null;
  detail: UpdateGateDetail;
  /** 0..1, or null while the size is unknown. */
  progress: number | null;
  downloadedBytes: number;
  totalBytes: number | null;
  /** Once an update is found the safety timer no longer lets the user through. */
  updateFound: boolean;
}

export type UpdateGateEvent =
  | { kind: 'progress'; payload: UpdaterProgressPayload }
  | { kind: 'noUpdate' }
  | { kind: 'updateFound'; version: string; notes: string | null }
  | { kind: 'failed'; detail: string }
  | { kind: 'safetyTimeout' }
  | { kind: 'skip' };

export const UPDATE_GATE_SAFETY_MS = 20_000;

export const idleUpdateGate: UpdateGateState = {
  phase: 'idle',
  version: null,
  detail: { key: 'app.updater.startupChecking' },
  progress: null,
  downloadedBytes: 0,
  totalBytes: null,
  updateFound: false,
};

export function checkingUpdateGate(): UpdateGateState {
  return { ...idleUpdateGate, phase: 'checking' };
}

// A member the host left out keeps what was known before.
function reportedOr(value: number | null, previous: number | null): number | null {
  return value !== null && Number.isFinite(value) ? value : previous;
}

function applyProgress(state: UpdateGateState, payload: UpdaterProgressPayload): UpdateGateState {
  switch (payload.kind) {
    case 'started':
      return {
        ...state,
        phase: 'downloading',
        version: payload.version || state.version,
        detail: { key: 'app.updater.downloading' },
        progress: 0,
        downloadedBytes: 0,
        totalBytes: payload.contentLength,
      };
    case 'progress': {
      const downloaded = reportedOr(payload.downloadedBytes, state.downloadedBytes) ?? 0;
      const total = reportedOr(payload.contentLength, state.totalBytes);
      const known = total !== null && total > 0;
      return {
        ...state,
        downloadedBytes: downloaded,
        totalBytes: total,
        progress: known ? Math.min(downloaded / total, 1) : null,
        detail: known
          ? {
              key: 'app.updater.downloadProgressWithTotal',
              values: { downloaded: formatByteSize(downloaded), total: formatByteSize(total) },
            }
          : {
              key: 'app.updater.downloadProgress',
              values: { downloaded: formatByteSize(downloaded) },
            },
      };
    }
    case 'finished':
      return { ...state, progress: 1, detail: { key: 'app.updater.finishing' } };
    case 'error':
      // The install call's own failure carries the reason; this event adds nothing to show.
      return state;
  }
}

export function updateGateReducer(state: UpdateGateState, event: UpdateGateEvent): UpdateGateState {
  switch (event.kind) {
    case 'progress':
      return applyProgress(state, event.payload);
    case 'noUpdate':
      return { ...state, phase: 'idle' };
    case 'updateFound': {
      const notes = event.notes?.trim() ?? '';
      return {
        ...state,
        phase: 'downloading',
        updateFound: true,
        version: event.version,
        detail: notes ? { text: notes } : { key: 'app.updater.updateFound' },
        progress: 0,
      };
    }
    case 'failed':
      // Before anything was found the user simply goes on; afterwards the release is mandatory.
      return state.updateFound
        ? { ...state, phase: 'error', detail: { text: event.detail } }
        : { ...state, phase: 'idle' };
    case 'safetyTimeout':
      return state.updateFound || state.phase === 'idle' ? state : { ...state, phase: 'idle' };
    case 'skip':
      return state.phase === 'checking' || state.phase === 'error'
        ? { ...state, phase: 'idle' }
        : state;
  }
}

/** The bar's width in percent: at least 8 so that a started download is visible; null = indeterminate. */
export function updateGateBarPercent(progress: number | null): number | null {
  if (progress === null) return null;
  return Math.max(8, Math.round(progress * 100));
}
