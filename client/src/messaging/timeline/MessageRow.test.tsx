import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../core/i18n';
import type { Message, Role } from '../../core/records';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { useExternalLinkStore } from '../../core/stores/externalLinkStore';
import { aMember, aMessage } from '../../core/stores/fixtures.testkit';
import { useProfilePopoutStore } from '../../core/stores/profilePopoutStore';
import { useServerStore } from '../../core/stores/serverStore';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { MessageRow } from './MessageRow';
import type { MessageRowProps } from './MessageRow';

const NICK = '00000000-0000-4000-8000-000000000001';
const PLAIN = '00000000-0000-4000-8000-000000000002';
const LISTED = '00000000-0000-4000-8000-000000000003';
const STRANGER = '00000000-0000-4000-8000-000000000004';
const MODS = 'aaaaaaaa-0000-4000-8000-000000000001';
const GONE_ROLE = 'aaaaaaaa-0000-4000-8000-00000000dead';

function aRole(id: string, fields: Partial<Role>): Role {
  return {
    id,
    name: id,
    colorHex: null,
    position: 1,
    permissions: [],
    displaySeparately: false,
    mentionable: true,
    isSystemDefault: false,
    memberCount: 0,
    ...fields,
  };
}

beforeEach(() => {
  setLanguagePreference('en');
  const servers = useServerStore.getState();
  servers.setRoles('s1', [
    aRole('everyone', { isSystemDefault: true, colorHex: '#111111', position: 0 }),
    aRole(MODS, { name: 'Mods', colorHex: '#ff8800', position: 5 }),
    aRole('helpers', { name: 'Helpers', colorHex: '#22cc88', position: 2 }),
    aRole('quiet', { name: 'Quiet', position: 9 }),
  ]);
  servers.setMembers('s1', [
    aMember(NICK, {
      nickname: 'Captain',
      displayName: 'Ayla',
      roleIds: ['quiet', 'helpers', MODS],
    }),
    aMember(PLAIN, { displayName: 'Deniz', roleIds: ['everyone'] }),
    aMember('u1', { displayName: 'Ada', roleIds: ['helpers'] }),
  ]);
  servers.setMemberDirectoryPage('s1', {
    members: [aMember(LISTED, { displayName: 'Sam', nickname: '' })],
    nextCursor: null,
  });
});

afterEach(() => {
  unmountAll();
  useServerStore.getState().reset();
  useChannelMessageStore.getState().reset();
  useProfilePopoutStore.getState().closePopout();
  useExternalLinkStore.getState().clearPendingLink();
  setLanguagePreference('system');
});

function renderRow(message: Partial<Message>, props: Partial<MessageRowProps> = {}) {
  return mountInDocument(
    <MessageRow
      message={aMessage({ id: 'm1', ...message })}
      serverId="s1"
      showHeader
      unreadRecent={false}
      highlighted={false}
      isOwn={false}
      canManageMessages={false}
      canReact
      canManageReactions={false}
      {...props}
    />,
  );
}

const pills = (view: HTMLElement) =>
  Array.from(view.querySelectorAll<HTMLElement>('.mention-pill')).map((pill) => ({
    text: pill.textContent,
    color: pill.style.getPropertyValue('--mention-color'),
    button: pill.tagName === 'BUTTON',
  }));

const click = (element: Element, init: MouseEventInit = {}) => {
  act(() => {
    element.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ...init }));
  });
};

describe('mentions', () => {
  it('are labelled and coloured from the server members and roles', async () => {
    const view = await renderRow({
      content: `<@${NICK}> <@${PLAIN}> <@${LISTED}> <@${STRANGER}> <@&${MODS}> <@&${GONE_ROLE}> @everyone`,
    });
    expect(pills(view)).toEqual([
      // Nickname first; the colour of the most senior role that has one (Quiet has none).
      { text: '@Captain', color: '#ff8800', button: true },
      // The default role's colour never counts.
      { text: '@Deniz', color: '', button: true },
      // Found in the member directory; a blank nickname falls back to the display name.
      { text: '@Sam', color: '', button: true },
      { text: '@mention', color: '', button: true },
      { text: '@Mods', color: '#ff8800', button: false },
      { text: '@role', color: '', button: false },
      { text: '@everyone', color: '', button: false },
    ]);
  });

  it('open the member popout from a user pill inside a server', async () => {
    const view = await renderRow({ content: `hi <@${NICK}>` });
    click(view.querySelector('button.mention-pill')!);
    expect(useProfilePopoutStore.getState().popout).toMatchObject({
      serverId: 's1',
      userId: NICK,
      source: 'message-mention',
    });
  });

  it('are plain pills without a server, and nothing opens', async () => {
    const view = await renderRow({ content: `hi <@${NICK}>` }, { serverId: null });
    expect(pills(view)).toEqual([{ text: '@mention', color: '', button: false }]);
    click(view.querySelector('.mention-pill')!);
    click(view.querySelector('.message-avatar')!);
    expect(useProfilePopoutStore.getState().popout).toBeNull();
  });
});

it('asks for confirmation instead of following a link', async () => {
  const view = await renderRow({ content: 'read https://example.com/guide, then reply' });
  const anchor = view.querySelector('a')!;
  expect(anchor.textContent).toBe('https://example.com/guide');
  const event = new MouseEvent('click', { bubbles: true, cancelable: true });
  act(() => {
    anchor.dispatchEvent(event);
  });
  expect(event.defaultPrevented).toBe(true);
  expect(useExternalLinkStore.getState().pendingLink).toMatchObject({
    url: 'https://example.com/guide',
    host: 'example.com',
  });
});

describe('reply quote', () => {
  const reply = {
    authorId: NICK,
    authorDisplayName: 'Ayla',
    authorAvatarUrl: null,
    isDeleted: false,
  };

  it('shows the quoted text with mention labels, collapsed and cut at 72 characters', async () => {
    const content = `<@${PLAIN}>   look\n\nhere ${'x'.repeat(100)}`;
    const view = await renderRow({ replyTo: { ...reply, content } });
    const quote = view.querySelector('[data-testid="reply-quote"]')!;
    expect(quote.querySelector('.reply-quote__author')!.textContent).toBe('Ayla');
    const text = `@Deniz look here ${'x'.repeat(100)}`.slice(0, 72);
    expect(quote.querySelector('.reply-quote__text')!.textContent).toBe(text);
    expect(quote.querySelector('button, a')).toBeNull();
  });

  it('says the quoted message was deleted', async () => {
    setLanguagePreference('tr');
    const view = await renderRow({ replyTo: { ...reply, content: 'secret', isDeleted: true } });
    expect(view.querySelector('.reply-quote__text')!.textContent).toBe('Silinmiş mesaj');
  });
});

describe('row', () => {
  it('carries its id and states; a continuation has no avatar or name but its time', async () => {
    const view = await renderRow(
      { id: 'm42', content: 'more' },
      { showHeader: false, highlighted: true, unreadRecent: true, isOwn: true },
    );
    const row = view.querySelector('article')!;
    expect(row.dataset.messageId).toBe('m42');
    expect([...row.classList]).toEqual([
      'message-row',
      'message-row--continuation',
      'message-row--own',
      'message-row--highlighted',
      'message-row--unread',
    ]);
    expect(view.querySelector('.message-avatar, .message-header')).toBeNull();
    expect(view.querySelector('.message-row__compact-time')!.getAttribute('datetime')).toBe(
      '2026-01-01T10:00:00Z',
    );
  });

  it('shows the author in their role colour; clicks open the popout or the member menu', async () => {
    const onAuthorContextMenu = vi.fn();
    const view = await renderRow({ authorId: 'u1' }, { onAuthorContextMenu });
    const name = view.querySelector<HTMLElement>('.message-header__name')!;
    expect(name.textContent).toBe('Ada');
    expect(name.style.color).toBe('rgb(34, 204, 136)');

    click(view.querySelector('.message-avatar')!);
    expect(useProfilePopoutStore.getState().popout).toMatchObject({
      userId: 'u1',
      serverId: 's1',
      source: 'message-author',
    });

    const menu = new MouseEvent('contextmenu', {
      bubbles: true,
      cancelable: true,
      clientX: 30,
      clientY: 40,
    });
    act(() => {
      name.dispatchEvent(menu);
    });
    expect(menu.defaultPrevented).toBe(true);
    expect(onAuthorContextMenu).toHaveBeenCalledWith('u1', { x: 30, y: 40 });
  });

  it('shows pin, forward and edit marks in the active language', async () => {
    setLanguagePreference('tr');
    const view = await renderRow({
      pinnedAt: '2026-01-02T00:00:00Z',
      editedAt: '2026-01-02T00:00:00Z',
      forwardedFrom: { channelName: 'genel', authorDisplayName: 'Deniz' },
    });
    expect(view.querySelector('[data-testid="pinned-badge"]')!.textContent).toBe('Sabitlendi');
    expect(view.querySelector('.message-row__forward')!.textContent).toBe(
      '↪ #genel kanalından Deniz tarafından iletildi',
    );
    expect(view.querySelector('span.edited-marker')!.textContent).toBe('Düzenlendi');
  });

  it('opens the earlier versions from the edit mark only when it is given a way to', async () => {
    const onShowRevisions = vi.fn();
    const view = await renderRow({ editedAt: '2026-01-02T00:00:00Z' }, { onShowRevisions });
    click(view.querySelector('button.edited-marker')!);
    expect(onShowRevisions).toHaveBeenCalledWith(expect.objectContaining({ id: 'm1' }));
  });

  it('sets the channel reply target from the action bar, beside the given actions', async () => {
    const view = await renderRow(
      { channelId: 'c7', content: 'answer me' },
      { actions: <button type="button">extra</button> },
    );
    const bar = view.querySelector('[data-testid="message-actions"]')!;
    expect(bar.textContent).toContain('extra');
    click(bar.querySelector('button[aria-label="Reply"]')!);
    expect(useChannelMessageStore.getState().replyTargets.c7?.id).toBe('m1');
  });

  it('shows attachments by name and size, and draws no empty content', async () => {
    const view = await renderRow({
      content: '   ',
      attachments: [
        {
          id: 'a1',
          fileName: 'notes.pdf',
          contentType: 'application/pdf',
          sizeBytes: 1_530_000,
          url: 'https://files.example/a1',
          isImage: false,
        },
      ],
    });
    expect(view.querySelector('.message-content')).toBeNull();
    expect(view.querySelector('.message-attachments__item')!.textContent).toBe(
      'notes.pdf1.5 MBDownload',
    );
  });
});
