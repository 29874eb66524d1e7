// Shared set-up of the profile view tests: a member of server s1, a note on file, typing a note.
import { act } from 'react';
import { vi } from 'vitest';
import { aRole } from '../../admin/permissions/roles.testkit';
import { userApi } from '../../core/api/userApi';
import { setLanguagePreference } from '../../core/i18n';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import type { Role } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { aMember } from '../../core/stores/fixtures.testkit';
import { useRealtimeStore } from '../../core/stores/realtimeStore';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';

/** Six roles for "bo", most senior first: r6 (uncoloured) … r1; r5 is the senior coloured one. */
export const BO_ROLES: Role[] = [
  aRole('everyone', 0, { isSystemDefault: true, colorHex: '#000000' }),
  ...[1, 2, 3, 4, 5, 6].map((position) =>
    aRole(`r${String(position)}`, position, {
      name: `Role ${String(position)}`,
      colorHex: position === 6 ? null : `#0000${String(position).padStart(2, '0')}`,
    }),
  ),
];

export function signInWithServer(): void {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useRealtimeStore.setState({ status: 'connected' });
  const servers = useServerStore.getState();
  servers.setMembers('s1', [
    aMember('u2', {
      username: 'bo',
      displayName: 'Bo',
      nickname: 'Captain',
      status: 'idle',
      roleIds: ['everyone', 'r1', 'r2', 'r3', 'r4', 'r5', 'r6'],
    }),
    aMember('me', { username: 'ada', displayName: 'Ada' }),
  ]);
  servers.setRoles('s1', BO_ROLES);
}

/** The note on file answers at once; saves hang until the test lets them go. */
export function noteOnFile(content: string) {
  vi.spyOn(userApi, 'getNote').mockResolvedValue({ content });
  const answers: (() => void)[] = [];
  const save = vi.spyOn(userApi, 'saveNote').mockImplementation(
    (_userId, text) =>
      new Promise((resolve) => {
        answers.push(() => {
          resolve({ content: text });
        });
      }),
  );
  const answerSaves = async () => {
    await act(async () => {
      for (const answer of answers.splice(0)) answer();
      await Promise.resolve();
    });
  };
  return { save, answerSaves };
}

const textAreaValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set;

export async function typeNote(text: string): Promise<void> {
  const field = document.querySelector<HTMLTextAreaElement>(
    '[data-testid="private-note"] textarea',
  );
  if (!field) throw new Error('no note field');
  await act(async () => {
    textAreaValue?.call(field, text);
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await Promise.resolve();
  });
}

export function toastTexts(): string[] {
  return useToastStore.getState().toasts.map((toast) => toast.message);
}
