import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setLanguagePreference } from '../i18n';
import type { Presence } from '../records/presence';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { Avatar } from './Avatar';
import { gradientFor, initialsOf } from './identity';

beforeEach(() => {
  setLanguagePreference('en');
});
afterEach(() => {
  unmountAll();
  setLanguagePreference('system');
});

describe('presence', () => {
  it.each<[Presence, string, string]>([
    ['online', 'dot', 'Online'],
    ['idle', 'moon', 'Away'],
    ['dnd', 'bar', 'Do not disturb'],
    ['offline', 'ring', 'Offline'],
  ])('%s is a %s, named %s', async (presence, shape, label) => {
    const view = await mountInDocument(<Avatar id="u1" name="Ayla Demir" presence={presence} />);
    const mark = view.querySelector<HTMLElement>('[data-presence]')!;
    expect(mark.dataset.presence).toBe(presence);
    expect(mark.dataset.shape).toBe(shape);
    expect(mark.getAttribute('aria-label')).toBe(label);
    expect(view.querySelector('.avatar')!.getAttribute('aria-label')).toBe(`Ayla Demir (${label})`);
  });

  it('draws no mark when the presence is not given', async () => {
    const view = await mountInDocument(<Avatar id="s1" name="Night Shift" shape="rounded" />);
    expect(view.querySelector('[data-presence]')).toBeNull();
    expect(view.querySelector('.avatar')!.getAttribute('aria-label')).toBe('Night Shift');
  });
});

describe('initials', () => {
  it.each([
    ['Ayla Demir', 2, 'AD'],
    ['mehmet ali kaya', 2, 'MA'],
    ['  deep   water  ', 2, 'DW'],
    ['Ayla Demir', 1, 'A'],
    ['🐙 octo', 2, '🐙O'],
    ['', 2, '?'],
    ['   ', 2, '?'],
  ])('%j with at most %i letters reads %j', (name, max, expected) => {
    expect(initialsOf(name, max)).toBe(expected);
  });

  it('upper-cases by the language: a Turkish i keeps its dot', () => {
    setLanguagePreference('tr');
    expect(initialsOf('ilker ışık')).toBe('İI');
  });

  it('shows the initials on the same gradient for the same id, and falls back from a broken picture', async () => {
    expect(gradientFor('user-1')).toBe(gradientFor('user-1'));
    expect(new Set(['a', 'b', 'c', 'd'].map(gradientFor)).size).toBeGreaterThan(1);

    const view = await mountInDocument(
      <Avatar id="user-1" name="Ayla Demir" imageUrl="https://cdn.example/a.png" />,
    );
    expect(view.querySelector('.avatar__initials')).toBeNull();
    act(() => {
      view.querySelector('img')!.dispatchEvent(new Event('error'));
    });
    expect(view.querySelector('.avatar__initials')?.textContent).toBe('AD');
    expect(view.querySelector<HTMLElement>('.avatar__face')!.style.backgroundImage).toContain(
      'linear-gradient',
    );
  });
});
