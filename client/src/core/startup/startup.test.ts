import { describe, expect, it } from 'vitest';
import type { UpdaterProgressPayload } from '../host/types';
import { formatByteSize } from '../i18n/byteSize';
import { firstDeepLinkTarget, pageAddressTarget, parseDeepLink } from './deepLink';
import {
  checkingUpdateGate,
  updateGateBarPercent,
  updateGateReducer,
  type UpdateGateEvent,
  type UpdateGateState,
} from './updateGate';

describe('parseDeepLink', () => {
  it.each([
    ['parlune://auth?code=H1', { handoffCode: 'H1', inviteCode: null }],
    ['parlune://auth?code=H1&invite=INV', { handoffCode: 'H1', inviteCode: 'INV' }],
    ['parlune://AUTH?code=%20H1%20', { handoffCode: 'H1', inviteCode: null }],
    ['parlune://invite/abc', { handoffCode: null, inviteCode: 'abc' }],
    ['parlune://Invite///abc', { handoffCode: null, inviteCode: 'abc' }],
    ['  parlune://invite/abc  ', { handoffCode: null, inviteCode: 'abc' }],
    ['PARLUNE://invite/abc?x=1#top', { handoffCode: null, inviteCode: 'abc' }],
    ['parlune://auth/?invite=INV#frag', { handoffCode: null, inviteCode: 'INV' }],
  ])('%s', (text, target) => {
    expect(parseDeepLink(text)).toEqual(target);
  });

  it.each([
    'https://parlune.app/invite/abc',
    'parlune://settings/x',
    'parlune:invite/abc',
    'xparlune://invite/abc',
    'parlune://invite/',
    'parlune://invite/%20',
    'parlune://auth?code=',
    'not a url',
    '',
  ])('%s yields nothing', (text) => {
    expect(parseDeepLink(text)).toBeNull();
  });

  it('takes the first link of a list that yields a code', () => {
    expect(
      firstDeepLinkTarget([
        'https://x.test',
        'parlune://nothing',
        'parlune://invite/second',
        'parlune://invite/third',
      ]),
    ).toEqual({ handoffCode: null, inviteCode: 'second' });
    expect(firstDeepLinkTarget([])).toBeNull();
  });

  it('reads the page address parameters, empty counting as absent', () => {
    expect(pageAddressTarget('?code=%20&invite=%20x%20')).toEqual({
      handoffCode: null,
      inviteCode: 'x',
    });
  });
});

describe('formatByteSize', () => {
  it.each([
    [Number.NaN, '0 B'],
    [Number.POSITIVE_INFINITY, '0 B'],
    [-5, '0 B'],
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [5 * 1024 * 1024, '5.0 MB'],
    [3.25 * 1024 ** 3, '3.3 GB'],
    [2048 * 1024 ** 3, '2048.0 GB'],
  ])('%s bytes → %s', (bytes, text) => {
    expect(formatByteSize(bytes)).toBe(text);
  });
});

function progress(payload: Partial<UpdaterProgressPayload>): UpdateGateEvent {
  return {
    kind: 'progress',
    payload: {
      kind: 'progress',
      version: '',
      contentLength: null,
      chunkLength: null,
      downloadedBytes: null,
      ...payload,
    },
  };
}

function run(
  events: UpdateGateEvent[],
  from: UpdateGateState = checkingUpdateGate(),
): UpdateGateState {
  return events.reduce(updateGateReducer, from);
}

describe('update gate', () => {
  const found: UpdateGateEvent = { kind: 'updateFound', version: '2.0.0', notes: '  ' };

  it.each<[string, UpdateGateEvent[], Partial<UpdateGateState>]>([
    ['no update lets the user in', [{ kind: 'noUpdate' }], { phase: 'idle' }],
    ['a failed check lets the user in', [{ kind: 'failed', detail: 'x' }], { phase: 'idle' }],
    [
      'the safety timer lets the user in while checking',
      [{ kind: 'safetyTimeout' }],
      { phase: 'idle' },
    ],
    [
      'an update holds the gate and shows the default text for empty notes',
      [found, { kind: 'safetyTimeout' }],
      {
        phase: 'downloading',
        version: '2.0.0',
        detail: { key: 'app.updater.updateFound' },
        progress: 0,
      },
    ],
    [
      'release notes replace the default text',
      [{ kind: 'updateFound', version: '2.0.0', notes: ' Faster start ' }],
      { detail: { text: 'Faster start' } },
    ],
    [
      'a failure after the update was found is an error',
      [found, { kind: 'failed', detail: 'Disk full' }],
      { phase: 'error', detail: { text: 'Disk full' } },
    ],
    [
      'skip leaves an error',
      [found, { kind: 'failed', detail: 'x' }, { kind: 'skip' }],
      { phase: 'idle' },
    ],
    ['skip does nothing while downloading', [found, { kind: 'skip' }], { phase: 'downloading' }],
    [
      'started takes the version and size',
      [found, progress({ kind: 'started', version: '2.0.1', contentLength: 2048 })],
      {
        version: '2.0.1',
        totalBytes: 2048,
        progress: 0,
        detail: { key: 'app.updater.downloading' },
      },
    ],
    [
      'progress with a known total',
      [
        found,
        progress({ kind: 'started', contentLength: 2048 }),
        progress({ downloadedBytes: 1024 }),
      ],
      {
        progress: 0.5,
        detail: {
          key: 'app.updater.downloadProgressWithTotal',
          values: { downloaded: '1.0 KB', total: '2.0 KB' },
        },
      },
    ],
    [
      'a later progress without a size keeps the earlier total',
      [
        found,
        progress({ kind: 'started', contentLength: 1000 }),
        progress({ downloadedBytes: 4000 }),
      ],
      { totalBytes: 1000, progress: 1 },
    ],
    [
      'no total ever known: downloaded alone and an unknown progress',
      [found, progress({ kind: 'started' }), progress({ downloadedBytes: 512 })],
      {
        progress: null,
        detail: { key: 'app.updater.downloadProgress', values: { downloaded: '512 B' } },
      },
    ],
    [
      'finished',
      [found, progress({ kind: 'finished' })],
      { progress: 1, detail: { key: 'app.updater.finishing' } },
    ],
  ])('%s', (_name, events, expected) => {
    expect(run(events)).toMatchObject(expected);
  });

  it.each([
    [null, null],
    [0, 8],
    [0.05, 8],
    [0.456, 46],
    [1, 100],
  ])('bar width for %s is %s', (value, percent) => {
    expect(updateGateBarPercent(value)).toBe(percent);
  });
});
