// Shared steps of the override editors' view tests: a small server, and ways to pick and wait.
import { act } from 'react';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import type { Channel, ChannelCategory, Role } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { aChannel, aMember, aServer } from '../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';

export const role = (id: string, position: number, fields: Partial<Role> = {}): Role => ({
  id,
  name: `Role ${id}`,
  colorHex: null,
  position,
  permissions: [],
  displaySeparately: false,
  mentionable: false,
  isSystemDefault: false,
  memberCount: 0,
  ...fields,
});

export const category = (id: string, position: number): ChannelCategory => ({
  id,
  serverId: 's1',
  name: `Cat ${id}`,
  position,
});

export const channel = (id: string, categoryId: string | null, type: Channel['type'] = 'text') => ({
  ...aChannel(id, type),
  categoryId,
});

export const ownedServer = aServer('s1', { name: 'Harbour', ownerId: signedInUser.id });

/** Signs in and loads server s1 (owned by the user unless another record is given). */
export function loadServer(server = ownedServer): void {
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  const store = useServerStore.getState();
  store.setServers([server]);
  store.setCategories('s1', [category('k2', 1), category('k1', 0)]);
  store.setChannels('s1', [channel('general', 'k1'), channel('lounge', 'k1', 'voice')]);
  store.setRoles('s1', [
    role('everyone', 0, { isSystemDefault: true, name: '@everyone' }),
    role('mods', 5, { name: 'Mods' }),
    role('crew', 2, { name: 'Crew' }),
  ]);
  store.setMembers('s1', [
    aMember('u2', { displayName: 'Zed', username: 'zed' }),
    aMember('u3', { displayName: 'Bea', username: 'bea', nickname: 'Captain' }),
  ]);
  store.setActiveServer('s1');
}

export function byTestId(id: string, within: ParentNode = document): HTMLElement {
  const found = within.querySelector<HTMLElement>(`[data-testid="${id}"]`);
  if (!found) throw new Error(`nothing with test id ${id}`);
  return found;
}

export function allByTestId(id: string, within: ParentNode = document): HTMLElement[] {
  return [...within.querySelectorAll<HTMLElement>(`[data-testid="${id}"]`)];
}

export function pick(select: HTMLSelectElement, value: string): void {
  act(() => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

export function buttonNamed(label: string, within: ParentNode = document): HTMLButtonElement {
  const found = [...within.querySelectorAll<HTMLButtonElement>('button')].find(
    (button) => button.textContent.trim() === label || button.getAttribute('aria-label') === label,
  );
  if (!found) throw new Error(`no button ${label}`);
  return found;
}

export function toastTexts(): string[] {
  return useToastStore.getState().toasts.map((toast) => toast.message);
}

/** Lets pending answers arrive and the view redraw. */
export async function settle(): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}
