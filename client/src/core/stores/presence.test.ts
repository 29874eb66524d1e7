import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { readPresence } from '../records';
import type { Presence } from '../records';
import { aMember } from './fixtures.testkit';
import { effectiveOwnPresence, setOwnMemberStatus } from './ownPresence';
import {
  PRESENCE_PREFERENCE_KEY,
  readStoredPresencePreference,
  usePresencePreferenceStore,
} from './presencePreferenceStore';
import type { RealtimeStatus } from './realtimeStore';
import { useServerStore } from './serverStore';

beforeEach(() => {
  localStorage.clear();
  useServerStore.getState().reset();
});

afterEach(() => {
  localStorage.clear();
});

describe('effective own presence', () => {
  const cases: [Presence, RealtimeStatus, Presence][] = [
    ['dnd', 'disconnected', 'offline'],
    ['online', 'error', 'offline'],
    ['idle', 'connecting', 'idle'],
    ['dnd', 'connected', 'dnd'],
    ['offline', 'connected', 'offline'],
  ];
  it.each(cases)('chose %s, hub %s → seen as %s', (preference, status, expected) => {
    expect(effectiveOwnPresence(preference, status)).toBe(expected);
  });
});

describe('reading presences', () => {
  const stored: [string | null, Presence][] = [
    ['idle', 'idle'],
    ['offline', 'offline'],
    ['busy', 'online'],
    ['DND', 'online'],
    ['', 'online'],
    [null, 'online'],
  ];
  it.each(stored)('a stored preference %j reads as %s', (value, expected) => {
    if (value !== null) localStorage.setItem(PRESENCE_PREFERENCE_KEY, value);
    expect(readStoredPresencePreference(localStorage)).toBe(expected);
  });

  it.each([
    ['busy', 'offline'],
    [undefined, 'offline'],
    ['idle', 'idle'],
  ])('a member status %j from the service reads as %s', (value, expected) => {
    expect(readPresence(value)).toBe(expected);
  });

  it('stores the choice and forgets it on reset', () => {
    const store = usePresencePreferenceStore.getState();
    store.setPreference('dnd');
    expect(localStorage.getItem(PRESENCE_PREFERENCE_KEY)).toBe('dnd');
    expect(usePresencePreferenceStore.getState().preference).toBe('dnd');
    store.reset();
    expect(localStorage.getItem(PRESENCE_PREFERENCE_KEY)).toBeNull();
    expect(usePresencePreferenceStore.getState().preference).toBe('online');
  });
});

describe('own member status', () => {
  beforeEach(() => {
    useServerStore.getState().setMembers('s1', [aMember('me'), aMember('other')]);
    useServerStore.getState().setMembers('s2', [aMember('me')]);
  });

  it('sets the stored user in every server', () => {
    localStorage.setItem('user', JSON.stringify({ id: 'me', username: 'me' }));
    setOwnMemberStatus('idle');
    const { members } = useServerStore.getState();
    expect([members.s1![0]!.status, members.s1![1]!.status, members.s2![0]!.status]).toEqual([
      'idle',
      'online',
      'idle',
    ]);
  });

  it.each([
    ['no stored user', null],
    ['an unreadable stored user', '{not json'],
  ])('does nothing with %s', (_, stored) => {
    if (stored !== null) localStorage.setItem('user', stored);
    const before = useServerStore.getState().members;
    setOwnMemberStatus('offline');
    expect(useServerStore.getState().members).toBe(before);
  });
});
