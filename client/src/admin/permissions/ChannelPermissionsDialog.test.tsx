// The sidebar path: a channel's menu opens the rules dialog, which loads, edits and saves them.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { serverApi } from '../../core/api/serverApi';
import { setLanguagePreference } from '../../core/i18n';
import type { PermissionOverride } from '../../core/records';
import { aServer } from '../../core/stores/fixtures.testkit';
import { useServerStore } from '../../core/stores/serverStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { click, focusOn, press } from '../../core/ui/keyboard.testkit';
import { ChannelSidebar } from '../../core/workspace/ChannelSidebar';
import {
  allByTestId,
  buttonNamed,
  byTestId,
  loadServer,
  pick,
  settle,
  toastTexts,
} from './overrideView.testkit';

const reload = vi.hoisted(() => ({
  refreshServerStructure: vi.fn(() => Promise.resolve()),
  loadServerBundle: vi.fn(),
}));
vi.mock('../../core/stores/serverBundleLoad', () => reload);
vi.mock('../../core/workspace/navigation', () => ({ selectChannel: vi.fn() }));

const crewRule: PermissionOverride = {
  id: 'o1',
  targetType: 'Role',
  targetRoleId: 'crew',
  targetUserId: null,
  allowPermissions: ['SendMessages'],
  denyPermissions: [],
};

function server() {
  const found = useServerStore.getState().servers[0];
  if (!found) throw new Error('no server');
  return found;
}

async function openDialogOn(row: HTMLElement) {
  act(() => {
    row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 30, clientY: 40 }));
  });
  click(buttonNamed('Permissions', document.querySelector('[role="menu"]') ?? document));
  await settle();
  return byTestId('channel-permissions-dialog');
}

const channelRow = (name: string) => {
  const row = allByTestId('channel-row').find((entry) => entry.textContent.includes(name));
  if (!row) throw new Error(`no row ${name}`);
  return row;
};

const ruleNames = (dialog: HTMLElement) =>
  allByTestId('sidebar-rule', dialog).map(
    (rule) => rule.querySelector('.override-rule__name-label')?.textContent,
  );

const nameIn = (rule: HTMLElement, row: 'allow' | 'deny', permission: string) => {
  const found = rule.querySelector<HTMLButtonElement>(
    `[data-row="${row}"] [data-permission="${permission}"]`,
  );
  if (!found) throw new Error(`no ${permission} in ${row}`);
  return found;
};

beforeEach(() => {
  setLanguagePreference('en');
  loadServer();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  reload.refreshServerStructure.mockClear();
});

describe('channel permissions dialog', () => {
  it('shows @everyone first, adds rules once, and saves only rules that say something', async () => {
    const load = vi.spyOn(serverApi, 'getChannelPermissions').mockResolvedValue([crewRule]);
    const put = vi.spyOn(serverApi, 'replaceChannelPermissions').mockResolvedValue();
    await mountInDocument(<ChannelSidebar server={server()} />);
    const dialog = await openDialogOn(channelRow('general'));

    expect(load).toHaveBeenCalledWith('s1', 'general');
    expect(dialog.textContent).toContain('Choose who can see and use this channel.');
    expect(ruleNames(dialog)).toEqual(['@everyone', 'Crew']);
    const [everyone] = allByTestId('sidebar-rule', dialog);
    expect(everyone?.textContent).toContain('Base access for everyone');
    expect(everyone?.querySelector('[aria-label="Remove rule"]')).toBeNull();

    // Deny ViewChannel for everyone; a second click on Allow of the same name moves it back.
    click(nameIn(everyone!, 'deny', 'ViewChannel'));
    click(nameIn(everyone!, 'allow', 'ViewChannel'));
    click(nameIn(everyone!, 'deny', 'ViewChannel'));
    expect(nameIn(everyone!, 'deny', 'ViewChannel').getAttribute('aria-pressed')).toBe('true');
    expect(nameIn(everyone!, 'allow', 'ViewChannel').getAttribute('aria-pressed')).toBe('false');

    // Member rules go last and are named by nickname; the same member is not added twice.
    const [roleSelect, memberSelect] = dialog.querySelectorAll('select');
    expect([...memberSelect!.options].map((option) => option.text)).toEqual([
      'Select a member',
      'Captain',
      'Zed',
    ]);
    expect([...roleSelect!.options].map((option) => option.text)).toEqual([
      'Select a role',
      'Mods',
      'Crew',
    ]);
    const [addRole, addMember] = [...dialog.querySelectorAll('button')].filter(
      (button) => button.textContent === 'Add',
    );
    expect(addMember?.disabled).toBe(true);
    pick(memberSelect!, 'u3');
    click(addMember!);
    pick(memberSelect!, 'u3');
    click(addMember!);
    pick(roleSelect!, 'crew');
    click(addRole!);
    expect(ruleNames(dialog)).toEqual(['@everyone', 'Crew', 'Captain']);

    await act(async () => {
      byTestId('channel-permissions-save').click();
      await Promise.resolve();
    });
    await settle();
    expect(put).toHaveBeenCalledExactlyOnceWith('s1', 'general', [
      {
        targetType: 'Everyone',
        targetRoleId: null,
        targetUserId: null,
        allowPermissions: [],
        denyPermissions: ['ViewChannel'],
      },
      {
        targetType: 'Role',
        targetRoleId: 'crew',
        targetUserId: null,
        allowPermissions: ['SendMessages'],
        denyPermissions: [],
      },
    ]);
    expect(reload.refreshServerStructure).toHaveBeenCalledWith('s1');
    expect(toastTexts()).toEqual(['Permissions updated']);
    expect(document.querySelector('[data-testid="channel-permissions-dialog"]')).toBeNull();
  });

  it('keeps the dialog and its edits when saving fails', async () => {
    vi.spyOn(serverApi, 'getCategoryPermissions').mockResolvedValue([]);
    const put = vi
      .spyOn(serverApi, 'replaceCategoryPermissions')
      .mockRejectedValue(apiFailure(500, {}));
    await mountInDocument(<ChannelSidebar server={server()} />);
    const dialog = await openDialogOn(allByTestId('category-header')[0]!);
    expect(dialog.textContent).toContain(
      'Choose who can see and use the channels in this category.',
    );

    await act(async () => {
      byTestId('channel-permissions-save').click();
      await Promise.resolve();
    });
    await settle();
    // Only an empty Everyone rule: the list sent is empty.
    expect(put).toHaveBeenCalledWith('s1', 'k1', []);
    expect(toastTexts()).toEqual(['The permissions could not be updated.']);
    expect(reload.refreshServerStructure).not.toHaveBeenCalled();
    expect(byTestId('channel-permissions-dialog')).toBe(dialog);
  });

  it('shows the loading texts, then on a failed load offers a retry instead of saving', async () => {
    let refuse: (error: unknown) => void = () => undefined;
    const load = vi
      .spyOn(serverApi, 'getChannelPermissions')
      .mockReturnValueOnce(
        new Promise((_resolve, reject) => {
          refuse = reject;
        }),
      )
      .mockResolvedValueOnce([crewRule]);
    await mountInDocument(<ChannelSidebar server={server()} />);
    const dialog = await openDialogOn(channelRow('general'));
    expect(dialog.textContent).toContain('Loading permissions');
    expect(dialog.textContent).toContain('Loading the permission rules...');

    await act(async () => {
      refuse(apiFailure(404, { code: 'nope' }));
      await Promise.resolve();
    });
    expect(toastTexts()).toEqual(['The permissions could not be loaded.']);
    expect((byTestId('channel-permissions-save') as HTMLButtonElement).disabled).toBe(true);

    click(buttonNamed('Retry', dialog));
    await settle();
    expect(load).toHaveBeenCalledTimes(2);
    expect(ruleNames(dialog)).toEqual(['@everyone', 'Crew']);
    expect((byTestId('channel-permissions-save') as HTMLButtonElement).disabled).toBe(false);
  });
});

describe('channel menu', () => {
  it('opens from the context-menu key on a focused row', async () => {
    vi.spyOn(serverApi, 'getChannelPermissions').mockResolvedValue([]);
    await mountInDocument(<ChannelSidebar server={server()} />);
    focusOn(channelRow('lounge'));
    press('ContextMenu');
    expect(document.querySelector('[role="menu"]')?.textContent).toBe('Permissions');
  });

  it('is not offered without EditChannels', async () => {
    const member = aServer('s1', { ownerId: 'someone', currentUserPermissions: ['ManageRoles'] });
    loadServer(member);
    await mountInDocument(<ChannelSidebar server={member} />);
    const row = channelRow('general');
    const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    act(() => {
      row.dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(false);
    expect(document.querySelector('[role="menu"]')).toBeNull();
    expect(allByTestId('category-header')[0]?.tabIndex).toBe(-1);
  });

  it('is offered to an Administrator who is not the owner', async () => {
    loadServer(aServer('s1', { ownerId: 'someone', currentUserPermissions: ['Administrator'] }));
    await mountInDocument(<ChannelSidebar server={server()} />);
    act(() => {
      allByTestId('category-header')[0]!.dispatchEvent(
        new MouseEvent('contextmenu', { bubbles: true }),
      );
    });
    expect(document.querySelector('[role="menu"]')?.textContent).toBe('Permissions');
  });
});
