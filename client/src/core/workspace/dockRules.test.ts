import { describe, expect, it } from 'vitest';
import { translatorFor } from '../i18n';
import { aChannel } from '../stores/fixtures.testkit';
import type { ScreenShareRecord } from '../records';
import { centreContent } from './channelContentRule';
import { homeBadgeText, removalConfirmed, serverMenuPoint } from './serverDockRules';
import { hubSignal, voiceSignal } from './signals';

describe('home badge', () => {
  it.each([
    [0, {}, null],
    [0, { c1: 0 }, null],
    [99, {}, '99'],
    [100, {}, '99+'],
    [40, { c1: 30, c2: 30 }, '99+'],
    [0, { c1: 7 }, '7'],
  ])('notifications %i with channel counts %o reads %s', (unread, counts, text) => {
    expect(homeBadgeText(unread, counts)).toBe(text);
  });
});

describe('server menu placement', () => {
  const window = { width: 1280, height: 800 };

  it('opens at the pointer when there is room', () => {
    expect(serverMenuPoint({ x: 300, y: 200 }, window)).toEqual({ x: 300, y: 200 });
  });

  it('keeps its room before the right and bottom edges near the corner', () => {
    expect(serverMenuPoint({ x: 1275, y: 795 }, window)).toEqual({ x: 1068, y: 704 });
  });

  it('never goes off the top-left of a tiny window', () => {
    expect(serverMenuPoint({ x: 100, y: 50 }, { width: 150, height: 60 })).toEqual({ x: 0, y: 0 });
  });
});

describe('removal confirmation', () => {
  it.each([
    ['', false],
    ['night owls', false],
    ['Night Owl', false],
    ['Night Owls', true],
    ['  Night Owls  ', true],
  ])('deleting "Night Owls" with %j typed is allowed: %s', (typed, allowed) => {
    expect(removalConfirmed('delete', typed, 'Night Owls')).toBe(allowed);
  });

  it('leaving needs no typed name', () => {
    expect(removalConfirmed('leave', '', 'Night Owls')).toBe(true);
  });
});

describe('signal badges', () => {
  const { t } = translatorFor('tr');

  it.each([
    ['disconnected', null, 4, true, 'Ping • bağlantı yok'],
    ['error', 20, 4, true, 'Ping • bağlantı yok'],
    ['connecting', 20, 0, false, 'Ping • bağlanıyor'],
    ['connected', null, 3, false, 'Ping'],
    ['connected', 80, 4, false, 'Ping • 80 ms'],
    ['connected', 81, 3, false, 'Ping • 81 ms'],
    ['connected', 140, 3, false, 'Ping • 140 ms'],
    ['connected', 220, 2, false, 'Ping • 220 ms'],
    ['connected', 221, 1, false, 'Ping • 221 ms'],
  ] as const)('hub %s at %s ms: %i bars', (status, latency, bars, offline, tooltip) => {
    expect(hubSignal(t, status, latency)).toEqual({ bars, offline, tooltip });
  });

  it.each([
    [null, false, 'unknown', 0, false, 'Ses sunucusu • bağlı değil'],
    [null, true, 'unknown', 0, false, 'Ses sunucusu • bağlı değil'],
    ['channel', true, 'excellent', 0, false, 'Ses sunucusu • bağlanıyor'],
    ['channel', false, 'excellent', 4, false, 'Ses sunucusu • çok iyi'],
    ['channel', false, 'good', 3, false, 'Ses sunucusu • iyi'],
    ['conversation', false, 'poor', 2, false, 'Sesli sohbet • zayıf'],
    ['channel', false, 'lost', 4, true, 'Ses sunucusu • bağlantı koptu'],
    ['conversation', false, 'unknown', 1, false, 'Sesli sohbet • ölçülüyor'],
  ] as const)(
    'voice %s (connecting %s, %s): %i bars',
    (scope, connecting, quality, bars, offline, tooltip) => {
      expect(voiceSignal(t, { scope, connecting, quality })).toEqual({ bars, offline, tooltip });
    },
  );

  it('speaks English on an English page', () => {
    const english = translatorFor('en').t;
    expect(hubSignal(english, 'disconnected', null).tooltip).toBe('Ping • no connection');
    expect(
      voiceSignal(english, { scope: 'conversation', connecting: false, quality: 'lost' }),
    ).toEqual({ bars: 4, offline: true, tooltip: 'Voice chat • connection lost' });
  });
});

describe('centre content', () => {
  const text = aChannel('t1', 'text');
  const voice = aChannel('v1', 'voice');
  const share = { userId: 'u2', displayName: 'Ada' } as ScreenShareRecord;
  const base = {
    channels: [text, voice],
    activeChannelId: null,
    activeTextChannelId: null,
    activeScreenShareUserId: null,
    screenShares: [share],
    voiceChannelId: null,
  };

  it.each([
    ['nothing active', {}, 'waiting'],
    ['a text channel', { activeChannelId: 't1' }, 'text'],
    ['only the active text channel', { activeTextChannelId: 't1' }, 'text'],
    ['a voice channel', { activeChannelId: 'v1', activeTextChannelId: 't1' }, 'voice'],
    [
      'a share while not in voice',
      { activeScreenShareUserId: 'u2', activeChannelId: 't1' },
      'text',
    ],
    [
      'a share while in voice here',
      { activeScreenShareUserId: 'u2', voiceChannelId: 'v1' },
      'screenShare',
    ],
    ['a channel of another server', { activeChannelId: 'elsewhere' }, 'waiting'],
  ])('%s', (_case, fields, kind) => {
    expect(centreContent({ ...base, ...fields }).kind).toBe(kind);
  });
});
