// The role editor as a user meets it: selection, the working copy, save, delete, create, the locks
// the hierarchy puts on controls, and dragging a role to a new place.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { serverApi } from '../../core/api/serverApi';
import { setLanguagePreference } from '../../core/i18n';
import type { PermissionName, Role } from '../../core/records';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { aMember, aServer } from '../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import { settle, typeInto } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { click } from '../../core/ui/keyboard.testkit';
import { aRole } from '../permissions/roles.testkit';
import { RolesTab } from './RolesTab';

const reload = vi.hoisted(() => ({ refreshServerStructure: vi.fn(() => Promise.resolve()) }));
vi.mock('../../core/stores/serverBundleLoad', () => reload);

const ME = signedInUser.id;
const everyone = aRole('everyone', 0, { name: '@everyone', isSystemDefault: true });
const admin = aRole('admin', 30, { name: 'Admin', colorHex: '#E74C3C' });
const mod = aRole('mod', 20, { name: 'Moderator', permissions: ['ManageRoles'] });
const helper = aRole('helper', 10, { name: 'Helper', mentionable: true });
const roles = [everyone, helper, admin, mod];

function setUp(ownerId: string, ownRoles: string[], granted: PermissionName[] = []) {
  const server = aServer('s1', { ownerId, currentUserPermissions: granted });
  const store = useServerStore.getState();
  store.setServers([server]);
  store.setRoles('s1', roles);
  store.setMembers('s1', [aMember(ME, { roleIds: ['everyone', ...ownRoles] })]);
  return mountInDocument(<RolesTab server={server} />);
}

const rows = () => [...document.querySelectorAll<HTMLElement>('[data-testid="role-row"]')];
const row = (name: string) => rows().find((entry) => entry.textContent.includes(name))!;
const byTestId = (id: string) => document.querySelector<HTMLElement>(`[data-testid="${id}"]`)!;
const inputOf = (id: string) => document.querySelector<HTMLInputElement>(`[data-testid="${id}"]`)!;
const buttonOf = (id: string) =>
  document.querySelector<HTMLButtonElement>(`[data-testid="${id}"]`)!;
const nameField = () => inputOf('role-name');
const toasts = () => useToastStore.getState().toasts.map(({ type, message }) => [type, message]);

function buttonNamed(label: string): HTMLButtonElement {
  return [...document.querySelectorAll<HTMLButtonElement>('button')].find(
    (button) => button.getAttribute('aria-label') === label || button.textContent === label,
  )!;
}

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  reload.refreshServerStructure.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('roles tab', () => {
  it('lists roles most senior first, the default role last with its chip, and selects the first', async () => {
    await setUp(ME, []);
    expect(rows().map((entry) => entry.textContent)).toEqual([
      'Admin',
      'Moderator',
      'Helper',
      '@everyoneSystem',
    ]);
    expect(row('Admin').getAttribute('aria-current')).toBe('true');
    expect(nameField().value).toBe('Admin');
  });

  it('saves the working copy and reloads the server', async () => {
    const saved = { ...helper, name: 'Deckhand', colorHex: '#3498DB' };
    const update = vi.spyOn(serverApi, 'updateRole').mockResolvedValue(saved);
    await setUp(ME, []);
    click(row('Helper'));
    await typeInto(nameField(), '  Deckhand ');
    await typeInto(inputOf('role-color-picker'), '#1abc9c');
    click(buttonNamed('#3498DB'));
    click(byTestId('role-display-separately'));
    click(byTestId('role-permission-KickMembers'));
    click(byTestId('role-permission-Administrator'));
    click(byTestId('role-save'));
    await settle();

    expect(update).toHaveBeenCalledWith('s1', 'helper', {
      name: 'Deckhand',
      colorHex: '#3498DB',
      permissions: ['Administrator', 'KickMembers'],
      displaySeparately: true,
      mentionable: true,
    });
    expect(useServerStore.getState().roles.s1?.find((role) => role.id === 'helper')).toEqual(saved);
    expect(toasts()).toEqual([['success', 'Role updated']]);
    expect(reload.refreshServerStructure).toHaveBeenCalledWith('s1');
  });

  it('stores a picked colour with upper-case digits and Clear takes it away', async () => {
    const update = vi.spyOn(serverApi, 'updateRole').mockResolvedValue(admin);
    await setUp(ME, []);
    await typeInto(inputOf('role-color-picker'), '#1abc9c');
    click(byTestId('role-save'));
    await settle();
    expect(update.mock.lastCall?.[2].colorHex).toBe('#1ABC9C');
    click(buttonNamed('Clear'));
    click(byTestId('role-save'));
    await settle();
    expect(update.mock.lastCall?.[2].colorHex).toBeNull();
  });

  it('keeps the working copy when the save fails and shows the fallback text', async () => {
    vi.spyOn(serverApi, 'updateRole').mockRejectedValue(apiFailure(500, {}));
    await setUp(ME, []);
    await typeInto(nameField(), 'Captain');
    click(byTestId('role-save'));
    await settle();
    expect(toasts()).toEqual([['error', 'The role could not be updated.']]);
    expect(nameField().value).toBe('Captain');
    expect(reload.refreshServerStructure).not.toHaveBeenCalled();
  });

  it('discards the working copy when another role is selected', async () => {
    await setUp(ME, []);
    await typeInto(nameField(), 'Captain');
    click(row('Helper'));
    expect(nameField().value).toBe('Helper');
    click(row('Admin'));
    expect(nameField().value).toBe('Admin');
  });

  it('locks what the hierarchy does not allow, and the identity of the default role', async () => {
    await setUp('owner', ['mod'], ['ManageRoles']);
    const controls = () => ({
      name: nameField().disabled,
      mentionable: buttonOf('role-mentionable').disabled,
      permission: buttonOf('role-permission-Speak').disabled,
      save: buttonOf('role-save').disabled,
    });

    expect(controls()).toEqual({ name: true, mentionable: true, permission: true, save: true });
    click(row('Moderator'));
    expect(controls()).toEqual({ name: true, mentionable: true, permission: true, save: true });
    click(row('Helper'));
    expect(controls()).toEqual({ name: false, mentionable: false, permission: false, save: false });
    expect(byTestId('role-mentionable').getAttribute('aria-checked')).toBe('true');
    click(row('@everyone'));
    expect(controls()).toEqual({ name: true, mentionable: true, permission: false, save: false });
    expect(byTestId('role-delete')).toBeNull();
    expect(buttonNamed('Create role').disabled).toBe(false);
  });

  it('deletes a role only after the confirmation', async () => {
    const remove = vi.spyOn(serverApi, 'deleteRole').mockResolvedValue(undefined);
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
    await setUp(ME, []);
    click(row('Helper'));
    click(byTestId('role-delete'));
    expect(confirm).toHaveBeenCalledWith('Delete the role "Helper"?');
    expect(remove).not.toHaveBeenCalled();

    confirm.mockReturnValue(true);
    click(byTestId('role-delete'));
    await settle();
    expect(remove).toHaveBeenCalledWith('s1', 'helper');
    expect(toasts()).toEqual([['success', 'Role deleted']]);
    expect(rows().map((entry) => entry.textContent)).not.toContain('Helper');
  });

  it('creates a role and selects it; a refused create shows the service text', async () => {
    const created = aRole('new', 1, { name: 'new role' });
    const create = vi.spyOn(serverApi, 'createRole').mockResolvedValueOnce(created);
    // The new role opens before the snapshot reload ends: what the user types then must land on it.
    let finishReload: () => void = () => undefined;
    reload.refreshServerStructure.mockImplementationOnce(
      () => new Promise<void>((resolve) => (finishReload = resolve)),
    );
    await setUp(ME, []);
    click(buttonNamed('Create role'));
    await settle();
    expect(nameField().value).toBe('new role');
    finishReload();
    await settle();
    expect(nameField().value).toBe('new role');
    expect(toasts()).toEqual([['success', 'Role created']]);

    create.mockRejectedValueOnce(apiFailure(500, {}));
    click(buttonNamed('Create role'));
    await settle();
    expect(toasts()[1]).toEqual(['error', 'The role could not be created.']);
  });
});

describe('dragging roles', () => {
  const ROW_HEIGHT = 30;

  /** Lays the listed rows out one under the other, as the browser would. */
  function layOut() {
    document.querySelectorAll<HTMLElement>('[data-role-row]').forEach((element, index) => {
      element.getBoundingClientRect = () =>
        ({
          top: index * ROW_HEIGHT,
          height: ROW_HEIGHT,
          bottom: (index + 1) * ROW_HEIGHT,
        }) as DOMRect;
    });
  }

  // The test document has no PointerEvent; a mouse event of the pointer type carries the same fields.
  function pointer(type: string, target: EventTarget, clientY: number, buttons = 1) {
    act(() => {
      target.dispatchEvent(
        new MouseEvent(type, { bubbles: true, button: 0, buttons, clientX: 10, clientY }),
      );
    });
  }

  /** Presses on `from`, moves through `path` and releases; answers the reorder requests. */
  async function drag(from: HTMLElement, startY: number, path: number[]) {
    pointer('pointerdown', from, startY);
    for (const y of path) pointer('pointermove', window, y);
    pointer('pointerup', window, path.at(-1) ?? startY, 0);
    click(from);
    await settle();
  }

  it('sends the new order after a drag past the threshold, and the click ending it does not select', async () => {
    const reorder = vi.spyOn(serverApi, 'reorderRoles').mockResolvedValue(undefined);
    await setUp(ME, []);
    layOut();
    await drag(row('Helper'), 75, [72, 5]);
    expect(reorder).toHaveBeenCalledWith('s1', ['helper', 'admin', 'mod']);
    expect(toasts()).toEqual([['success', 'Role order updated']]);
    expect(row('Admin').getAttribute('aria-current')).toBe('true');
  });

  it.each([
    ['a press moving less than 6 pixels, which selects', 75, [72], 'Helper'],
    ['a drop at its own place', 75, [40, 80], 'Admin'],
  ])('sends nothing for %s', async (_name, startY, path, selected) => {
    const reorder = vi.spyOn(serverApi, 'reorderRoles').mockResolvedValue(undefined);
    await setUp(ME, []);
    layOut();
    await drag(row('Helper'), startY, path);
    expect(reorder).not.toHaveBeenCalled();
    expect(row(selected).getAttribute('aria-current')).toBe('true');
  });

  it('refuses drops into the locked block and abandons a drag when the window loses focus', async () => {
    const reorder = vi.spyOn(serverApi, 'reorderRoles').mockResolvedValue(undefined);
    const roster: Role[] = [...roles, aRole('cook', 5, { name: 'Cook' })];
    await setUp('owner', ['mod'], ['ManageRoles']);
    act(() => {
      useServerStore.getState().setRoles('s1', roster);
    });
    layOut();
    expect(row('Admin').getAttribute('data-draggable')).toBeNull();
    await drag(row('Cook'), 105, [100, 20]);
    expect(reorder).not.toHaveBeenCalled();

    pointer('pointerdown', row('Cook'), 105);
    pointer('pointermove', window, 70);
    act(() => {
      window.dispatchEvent(new Event('blur'));
    });
    pointer('pointerup', window, 70, 0);
    await settle();
    expect(reorder).not.toHaveBeenCalled();

    await drag(row('Cook'), 105, [100, 70]);
    expect(reorder).toHaveBeenCalledWith('s1', ['admin', 'mod', 'cook', 'helper']);
  });

  it('shows the fallback text when the order is refused', async () => {
    vi.spyOn(serverApi, 'reorderRoles').mockRejectedValue(apiFailure(500, {}));
    await setUp(ME, []);
    layOut();
    await drag(row('Helper'), 75, [72, 5]);
    expect(toasts()).toEqual([['error', 'The role order could not be saved.']]);
    expect(reload.refreshServerStructure).not.toHaveBeenCalled();
  });
});
