import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useProfileModalStore } from '../../core/stores/profileModalStore';
import { useProfilePopoutStore } from '../../core/stores/profilePopoutStore';
import { settle } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { MemberPopout } from './MemberPopout';
import { noteOnFile, signInWithServer, typeNote } from './profiles.testkit';

function popout(): HTMLElement | null {
  return document.querySelector('[data-testid="member-popout"]');
}

/** Opens the popout for `userId` from a button on the page, the way a name in a message does. */
async function openFrom(userId: string): Promise<HTMLButtonElement> {
  const anchor = document.createElement('button');
  anchor.textContent = 'author';
  document.body.appendChild(anchor);
  anchor.focus();
  await mountInDocument(<MemberPopout />);
  await act(async () => {
    useProfilePopoutStore.getState().openPopout({
      serverId: 's1',
      userId,
      anchorRect: anchor.getBoundingClientRect(),
      source: 'message-author',
    });
    await Promise.resolve();
  });
  await settle();
  return anchor;
}

const CLOSERS: [string, () => void][] = [
  [
    'Escape',
    () =>
      document.activeElement?.dispatchEvent(
        new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }),
      ),
  ],
  [
    'a press outside',
    () => document.body.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true })),
  ],
  ['a window resize', () => window.dispatchEvent(new Event('resize'))],
  ['a scroll', () => document.dispatchEvent(new Event('scroll'))],
];

async function closeBy(close: () => void) {
  await act(async () => {
    close();
    await Promise.resolve();
  });
}

beforeEach(() => {
  signInWithServer();
});

afterEach(() => {
  unmountAll();
  document.body.replaceChildren();
});

describe('member popout', () => {
  it('shows nothing for someone who is not a loaded member of the server', async () => {
    noteOnFile('');
    await openFrom('stranger');
    expect(popout()).toBeNull();
  });

  it('shows the member with the banner of their senior coloured role, four roles, then all', async () => {
    noteOnFile('met at the meetup');
    await openFrom('u2');
    const card = popout();
    expect(card?.style.getPropertyValue('--banner-color')).toBe('#000005');
    expect(card?.querySelector('h2')?.textContent).toBe('Captain');
    expect(card?.textContent).toContain('@bo');
    expect(card?.textContent).toContain('Away');
    const roleNames = () =>
      [...(card?.querySelectorAll('.role-chip') ?? [])].map((chip) => chip.textContent);
    expect(roleNames()).toEqual(['Role 6', 'Role 5', 'Role 4', 'Role 3']);

    const more = card?.querySelector<HTMLButtonElement>('.role-chips__more');
    expect(more?.textContent).toBe('Show all roles (2)');
    await act(async () => {
      more?.click();
      await Promise.resolve();
    });
    expect(roleNames()).toHaveLength(6);
    expect(card?.querySelector('textarea')?.value).toBe('met at the meetup');
    expect(card?.textContent).toContain('17/512');
  });

  it.each(CLOSERS)('saves a changed note before closing on %s', async (_case, close) => {
    const { save, answerSaves } = noteOnFile('kind');
    await openFrom('u2');
    await typeNote(' kinder ');

    await closeBy(close);
    expect(save).toHaveBeenCalledExactlyOnceWith('u2', 'kinder');
    expect(popout()?.textContent).toContain('Saving...');
    await answerSaves();
    expect(popout()).toBeNull();
  });

  it('takes the focus and gives it back to the anchor, unless a press outside moved it', async () => {
    noteOnFile('');
    const anchor = await openFrom('u2');
    expect(document.activeElement).toBe(popout());
    await closeBy(CLOSERS[0]![1]);
    expect(document.activeElement).toBe(anchor);

    await act(async () => {
      useProfilePopoutStore.getState().openPopout({
        serverId: 's1',
        userId: 'u2',
        anchorRect: anchor.getBoundingClientRect(),
        source: 'member-list',
      });
      await Promise.resolve();
    });
    const elsewhere = document.createElement('input');
    document.body.appendChild(elsewhere);
    await closeBy(() => {
      elsewhere.focus();
      elsewhere.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
    });
    expect(popout()).toBeNull();
    expect(document.activeElement).toBe(elsewhere);
  });

  it('closes at once without sending an unchanged note', async () => {
    const { save } = noteOnFile('kind');
    await openFrom('u2');
    await typeNote('kinder');
    await typeNote('kind');
    await closeBy(CLOSERS[0]![1]);
    expect(save).not.toHaveBeenCalled();
    expect(popout()).toBeNull();
  });

  it('saves the note, then swaps the popout for the full profile', async () => {
    const { save, answerSaves } = noteOnFile('');
    await openFrom('u2');
    await typeNote('new');
    await act(async () => {
      popout()?.querySelector<HTMLButtonElement>('button[aria-label="Open full profile"]')?.click();
      await Promise.resolve();
    });
    expect(save).toHaveBeenCalledOnce();
    expect(useProfileModalStore.getState().profile).toBeNull();
    await answerSaves();
    expect(useProfilePopoutStore.getState().popout).toBeNull();
    expect(useProfileModalStore.getState().profile).toEqual({ userId: 'u2', serverId: 's1' });
  });
});
