// The settings editor: surface pickers, pills, new rules and saving, against stubbed requests.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { serverApi } from '../../core/api/serverApi';
import { setLanguagePreference } from '../../core/i18n';
import type { PermissionName, PermissionOverride, Server } from '../../core/records';
import { aServer } from '../../core/stores/fixtures.testkit';
import { useServerStore } from '../../core/stores/serverStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { click } from '../../core/ui/keyboard.testkit';
import {
  allByTestId,
  buttonNamed,
  byTestId,
  channel,
  loadServer,
  ownedServer,
  pick,
  settle,
  toastTexts,
} from './overrideView.testkit';
import { PermissionsTab } from './PermissionsTab';

const reload = vi.hoisted(() => ({
  refreshServerStructure: vi.fn(() => Promise.resolve()),
  loadServerBundle: vi.fn(),
}));
vi.mock('../../core/stores/serverBundleLoad', () => reload);

const everyoneRule: PermissionOverride = {
  id: 'o1',
  targetType: 'Everyone',
  targetRoleId: null,
  targetUserId: null,
  allowPermissions: [],
  denyPermissions: ['Speak'],
};

const picker = () => byTestId('permissions-surface-picker') as HTMLSelectElement;
const optionTexts = (select: HTMLSelectElement) => [...select.options].map((option) => option.text);
const saveButton = () => byTestId('permissions-save') as HTMLButtonElement;
const cards = () => allByTestId('override-rule-card');

function pill(card: HTMLElement, permission: PermissionName): HTMLButtonElement {
  const found = card.querySelector<HTMLButtonElement>(`[data-permission="${permission}"]`);
  if (!found) throw new Error(`no pill ${permission}`);
  return found;
}

async function mountTab(server: Server = ownedServer) {
  await mountInDocument(<PermissionsTab server={server} />);
  await settle();
}

beforeEach(() => {
  setLanguagePreference('en');
  loadServer();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  reload.refreshServerStructure.mockClear();
});

describe('permissions tab', () => {
  it('edits the first category: pills, a new rule, and a save of every card', async () => {
    let answer: (rules: PermissionOverride[]) => void = () => undefined;
    const load = vi.spyOn(serverApi, 'getCategoryPermissions').mockReturnValue(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    let finish: () => void = () => undefined;
    const put = vi.spyOn(serverApi, 'replaceCategoryPermissions').mockReturnValue(
      new Promise((resolve) => {
        finish = resolve;
      }),
    );
    await mountInDocument(<PermissionsTab server={ownedServer} />);

    expect(optionTexts(picker())).toEqual(['Cat k1', 'Cat k2']);
    expect(byTestId('permissions-surface-label').textContent).toBe('EditingCategory: Cat k1');
    expect(byTestId('permissions-tab').textContent).toContain('Loading permissions...');
    expect(saveButton().disabled).toBe(true);
    expect(load).toHaveBeenCalledWith('s1', 'k1');

    await act(async () => {
      answer([everyoneRule]);
      await Promise.resolve();
    });
    const [card] = cards();
    expect(pill(card!, 'Speak').textContent).toBe('SpeakDeny');
    expect(
      [...card!.querySelectorAll('.override-card__group-title')].map((title) => title.textContent),
    ).toEqual(['Server', 'Invites', 'Moderation', 'Reactions & emoji', 'Channel']);

    // Neutral, then clicked twice: Allow, then Deny, never neutral again.
    expect(pill(card!, 'ViewChannel').textContent).toBe('View channel+');
    click(pill(card!, 'ViewChannel'));
    expect(pill(card!, 'ViewChannel').dataset.state).toBe('allow');
    click(pill(card!, 'ViewChannel'));
    expect(pill(card!, 'ViewChannel').dataset.state).toBe('deny');

    click(byTestId('permissions-new-rule'));
    const added = cards()[1]!;
    const [, roleSelect] = added.querySelectorAll('select');
    expect(roleSelect?.value).toBe('mods');

    await act(async () => {
      saveButton().click();
      await Promise.resolve();
    });
    expect(saveButton().textContent).toBe('Saving...');
    expect(put).toHaveBeenCalledExactlyOnceWith('s1', 'k1', [
      {
        targetType: 'Everyone',
        targetRoleId: null,
        targetUserId: null,
        allowPermissions: [],
        denyPermissions: ['Speak', 'ViewChannel'],
      },
      {
        targetType: 'Role',
        targetRoleId: 'mods',
        targetUserId: null,
        allowPermissions: [],
        denyPermissions: [],
      },
    ]);
    await act(async () => {
      finish();
      await Promise.resolve();
    });
    expect(toastTexts()).toEqual(['Permissions updated']);
    expect(reload.refreshServerStructure).toHaveBeenCalledWith('s1');
    expect(saveButton().textContent).toBe('Save permissions');
  });

  it('switches to channels, retargets a rule, and falls back when the channel vanishes', async () => {
    vi.spyOn(serverApi, 'getCategoryPermissions').mockResolvedValue([]);
    const load = vi.spyOn(serverApi, 'getChannelPermissions').mockResolvedValue([everyoneRule]);
    await mountTab();
    expect(byTestId('permissions-tab').textContent).toContain(
      'No rules yet. Add one to change access here.',
    );

    click(buttonNamed('Channels'));
    await settle();
    expect(optionTexts(picker())).toEqual(['# general', '🎙 lounge']);
    const [typeSelect] = cards()[0]!.querySelectorAll('select');
    pick(typeSelect!, 'Member');
    const memberSelect = cards()[0]!.querySelectorAll('select')[1]!;
    expect(optionTexts(memberSelect)).toEqual(['Bea · @bea', 'Zed · @zed']);
    expect(memberSelect.value).toBe('u3');

    pick(picker(), 'lounge');
    await settle();
    expect(load).toHaveBeenLastCalledWith('s1', 'lounge');
    // The working copy of the other channel is gone.
    expect(cards()[0]!.querySelector('select')?.value).toBe('Everyone');

    act(() => {
      useServerStore.getState().setChannels('s1', [channel('general', 'k1')]);
    });
    await settle();
    expect(picker().value).toBe('general');
    expect(load).toHaveBeenLastCalledWith('s1', 'general');
  });

  it.each<[string, Server, boolean]>([
    ['a member with neither permission', aServer('s1', { ownerId: 'x' }), false],
    [
      'a member with ManageRoles',
      aServer('s1', { ownerId: 'x', currentUserPermissions: ['ManageRoles'] }),
      true,
    ],
    [
      'a member with EditChannels',
      aServer('s1', { ownerId: 'x', currentUserPermissions: ['EditChannels'] }),
      true,
    ],
  ])('lets %s edit: %s', async (_who, server, allowed) => {
    vi.spyOn(serverApi, 'getCategoryPermissions').mockResolvedValue([everyoneRule]);
    loadServer(server);
    await mountTab(server);
    expect(saveButton().disabled).toBe(!allowed);
    expect(pill(cards()[0]!, 'Speak').disabled).toBe(!allowed);
  });

  it('keeps the edits when saving fails, and cannot save over rules it could not load', async () => {
    vi.spyOn(serverApi, 'getCategoryPermissions')
      .mockResolvedValueOnce([everyoneRule])
      .mockRejectedValueOnce(apiFailure(500, {}));
    vi.spyOn(serverApi, 'replaceCategoryPermissions').mockRejectedValue(apiFailure(500, {}));
    await mountTab();
    click(pill(cards()[0]!, 'Connect'));
    await act(async () => {
      saveButton().click();
      await Promise.resolve();
    });
    await settle();
    expect(toastTexts()).toEqual(['The permissions could not be updated.']);
    expect(pill(cards()[0]!, 'Connect').dataset.state).toBe('allow');

    pick(picker(), 'k2');
    await settle();
    expect(toastTexts().at(-1)).toBe('The permissions could not be loaded.');
    expect(cards()).toEqual([]);
    expect(saveButton().disabled).toBe(true);
  });

  it('has nothing to pick on a server without categories', async () => {
    const load = vi.spyOn(serverApi, 'getCategoryPermissions');
    act(() => {
      useServerStore.getState().setCategories('s1', []);
    });
    await mountTab();
    expect(picker().disabled).toBe(true);
    expect(optionTexts(picker())).toEqual(['Nothing to choose yet']);
    expect(byTestId('permissions-surface-label').textContent).toBe('EditingNothing selected');
    expect(saveButton().disabled).toBe(true);
    expect(load).not.toHaveBeenCalled();
  });
});
