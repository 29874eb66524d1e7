// The member list as drawn: steps, group counts, the rows' status lines and what a row opens.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { serverApi } from '../api/serverApi';
import { setLanguagePreference } from '../i18n';
import { signedInUser } from '../realtime/fakeHubLink.testkit';
import { useAuthStore } from '../stores/authStore';
import { aMember } from '../stores/fixtures.testkit';
import { useProfilePopoutStore } from '../stores/profilePopoutStore';
import { useRealtimeStore } from '../stores/realtimeStore';
import { resetSignedInStores } from '../stores/resetSignedInStores';
import { useServerStore } from '../stores/serverStore';
import { useSettingsStore } from '../stores/settingsStore';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { MemberColumn } from './MemberColumn';

// Avatars have tests of their own, and jsdom is slow to parse their gradients: hundreds of rows
// would take seconds.
vi.mock('../ui/Avatar', () => ({ Avatar: () => null }));

function members(count: number, from = 0) {
  return Array.from({ length: count }, (_, index) =>
    aMember(`u${String(from + index).padStart(4, '0')}`),
  );
}

function rows(): HTMLElement[] {
  return [...document.querySelectorAll<HTMLElement>('[data-testid="member-row"]')];
}

function row(userId: string): HTMLElement {
  const found = document.querySelector<HTMLElement>(`[data-user-id="${userId}"]`);
  if (!found) throw new Error(`no row for ${userId}`);
  return found;
}

function headings(): string[] {
  return [...document.querySelectorAll('h3')].map((heading) => heading.textContent);
}

function moreButton(): HTMLButtonElement | null {
  return document.querySelector('[data-testid="member-list-more"]');
}

async function click(element: HTMLElement | null) {
  await act(async () => {
    element?.click();
    await Promise.resolve();
  });
}

const ROW_HEIGHT = 34;

/** A column 600 px high whose content grows by one row height per drawn row. */
function layOutColumn(clientHeight = 600) {
  vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockImplementation(function (
    this: HTMLElement,
  ) {
    return this.querySelectorAll('[data-testid="member-row"]').length * ROW_HEIGHT;
  });
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(clientHeight);
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useRealtimeStore.setState({ status: 'connected' });
});

afterEach(() => {
  unmountAll();
});

describe('member list', () => {
  it('draws 120 rows first and 80 more per step', async () => {
    layOutColumn();
    useServerStore
      .getState()
      .setMemberDirectoryPage('s1', { members: members(210), nextCursor: null });
    await mountInDocument(<MemberColumn serverId="s1" />);

    expect(rows()).toHaveLength(120);
    expect(moreButton()?.textContent).toBe('Show more people');
    await click(moreButton());
    expect(rows()).toHaveLength(200);
    await click(moreButton());
    expect(rows()).toHaveLength(210);
    expect(moreButton()).toBeNull();
  });

  it('fetches the next page once every loaded row is drawn, and counts once complete', async () => {
    layOutColumn();
    useServerStore
      .getState()
      .setMemberDirectoryPage('s1', { members: members(120), nextCursor: 'c1' });
    const page = vi
      .spyOn(serverApi, 'getMemberDirectoryPage')
      .mockResolvedValue({ members: members(1, 120), nextCursor: null });
    await mountInDocument(<MemberColumn serverId="s1" />);
    expect(headings()).toEqual(['Online']);

    expect(moreButton()?.textContent).toBe('Load more people');
    await click(moreButton());
    expect(page).toHaveBeenCalledExactlyOnceWith('s1', { cursor: 'c1' });
    expect(moreButton()?.textContent).toBe('Show more people');
    await click(moreButton());
    expect(rows()).toHaveLength(121);
    expect(moreButton()).toBeNull();
    expect(headings()).toEqual(['Online — 121']);
  });

  it('takes its steps by itself while the rows do not fill the column', async () => {
    // 130 rows make 4420 px: taller than the column only once it is 4400 px high or less.
    layOutColumn(4400);
    useServerStore
      .getState()
      .setMemberDirectoryPage('s1', { members: members(130), nextCursor: 'c1' });
    const page = vi
      .spyOn(serverApi, 'getMemberDirectoryPage')
      .mockReturnValue(new Promise(() => undefined));
    await mountInDocument(<MemberColumn serverId="s1" />);

    expect(rows()).toHaveLength(130);
    expect(page).toHaveBeenCalledOnce();
    expect(moreButton()?.textContent).toBe('Loading...');
    expect(moreButton()?.disabled).toBe(true);
  });

  it('takes the next step when scrolled near the end', async () => {
    layOutColumn();
    useServerStore
      .getState()
      .setMemberDirectoryPage('s1', { members: members(201), nextCursor: null });
    await mountInDocument(<MemberColumn serverId="s1" />);
    const list = document.querySelector<HTMLElement>('[data-testid="member-list"]');
    if (!list) throw new Error('no list');

    // 120 rows make 4080 px: 4080 − 3300 − 600 = 180 px left to the end.
    list.scrollTop = 3300;
    await act(async () => {
      list.dispatchEvent(new Event('scroll'));
      await Promise.resolve();
    });
    expect(rows()).toHaveLength(200);
  });

  it('says who is muted, shows oneself as others see one, and opens the popout from a row', async () => {
    layOutColumn();
    useRealtimeStore.setState({ status: 'disconnected' });
    useSettingsStore.setState({ localMutedUsersByServer: { s1: ['quiet', 'both'] } });
    useServerStore.getState().setMemberDirectoryPage('s1', {
      members: [
        aMember('me', { displayName: 'Ada' }),
        aMember('muted', { isMuted: true }),
        aMember('both', { isMuted: true }),
        aMember('quiet'),
        aMember('idle', { status: 'idle' }),
      ],
      nextCursor: null,
    });
    await mountInDocument(<MemberColumn serverId="s1" />);

    const status = (userId: string) =>
      row(userId).querySelector('.list-row__description')?.textContent;
    expect(status('muted')).toBe('Muted on server');
    expect(status('both')).toBe('Muted on server');
    expect(status('quiet')).toBe('Muted locally');
    expect(status('idle')).toBe('Away');
    // The hub is down, so nobody sees the signed-in user: offline, whatever they chose.
    expect(status('me')).toBe('Offline');
    expect(headings()).toEqual(['Online — 4', 'Offline — 1']);

    await click(row('idle'));
    expect(useProfilePopoutStore.getState().popout).toMatchObject({
      serverId: 's1',
      userId: 'idle',
      source: 'member-list',
    });
  });

  it.each([
    ['a placeholder for a server without members', [], 'No members yet'],
    ['only placeholders in the shape of rows before the directory loads', undefined, ''],
  ])('shows %s', async (_case, directory, text) => {
    if (directory)
      useServerStore
        .getState()
        .setMemberDirectoryPage('s1', { members: directory, nextCursor: null });
    await mountInDocument(<MemberColumn serverId="s1" />);
    expect(rows()).toHaveLength(0);
    expect(document.body.textContent).toBe(
      text === '' ? '' : `${text}Members appear here as soon as the list is loaded.`,
    );
  });
});
