import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authApi } from '../api/authApi';
import { setLanguagePreference } from '../i18n';
import type { AuthSession } from '../records';
import { useToastStore } from '../stores/toastStore';
import { apiFailure, networkFailure } from '../testing/apiFailure.testkit';
import { settle } from '../testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { SecuritySection } from './SecuritySection';

function aSession(id: string, fields: Partial<AuthSession> = {}): AuthSession {
  return {
    id,
    deviceLabel: null,
    userAgent: null,
    ipAddress: null,
    lastSeenAt: null,
    isCurrent: false,
    ...fields,
  };
}

const current = aSession('here', {
  deviceLabel: 'Work laptop',
  ipAddress: '10.0.0.2',
  isCurrent: true,
});
const phone = aSession('phone', { userAgent: 'Phone browser', lastSeenAt: '2026-12-01T09:30:00Z' });
const unknown = aSession('old');

beforeEach(() => setLanguagePreference('en'));
afterEach(() => {
  unmountAll();
  setLanguagePreference('system');
  useToastStore.setState({ toasts: [] });
});

const all = (scope: ParentNode, id: string) => [
  ...scope.querySelectorAll<HTMLElement>(`[data-testid="${id}"]`),
];
const one = (scope: ParentNode, id: string): HTMLElement => {
  const element = scope.querySelector<HTMLElement>(`[data-testid="${id}"]`);
  if (!element) throw new Error(`no element with data-testid ${id}`);
  return element;
};
const toastTexts = () =>
  useToastStore.getState().toasts.map(({ type, message }) => [type, message]);

async function mount() {
  const page = await mountInDocument(<SecuritySection />);
  await settle();
  return page;
}

describe('device sessions', () => {
  it('shows each device, marks this one, and offers revoking only the others', async () => {
    vi.spyOn(authApi, 'getSessions').mockResolvedValue([current, phone, unknown]);
    const page = await mount();
    const rows = all(page, 'security-session');

    expect(rows.map((row) => row.querySelector('.session-row__device')?.textContent)).toEqual([
      'Work laptop',
      'Phone browser',
      'Unknown device',
    ]);
    expect(rows[0]?.textContent).toContain('10.0.0.2');
    expect(rows[0]?.textContent).toContain('this device');
    expect(rows[1]?.textContent).toMatch(/—last seen: .*2026/);
    expect(
      rows.map((row) => row.querySelector('[data-testid="security-revoke"]') !== null),
    ).toEqual([false, true, true]);
    expect((one(page, 'security-revoke-others') as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    ['a single session', [current]],
    ['no session', []],
  ])('keeps signing out other devices disabled with %s', async (_name, sessions) => {
    vi.spyOn(authApi, 'getSessions').mockResolvedValue(sessions);
    const page = await mount();
    expect((one(page, 'security-revoke-others') as HTMLButtonElement).disabled).toBe(true);
    if (sessions.length === 0)
      expect(one(page, 'security-empty').textContent).toBe('No active sessions.');
  });

  it('shows loading first and the failure in place of the list', async () => {
    let fail: (reason: unknown) => void = () => undefined;
    vi.spyOn(authApi, 'getSessions').mockReturnValue(new Promise((_, reject) => (fail = reject)));
    const page = await mountInDocument(<SecuritySection />);
    expect(one(page, 'security-loading').textContent).toBe('Loading...');
    expect((one(page, 'security-revoke-others') as HTMLButtonElement).disabled).toBe(true);

    await act(async () => {
      fail(apiFailure(500, {}));
      await Promise.resolve();
    });
    await settle();
    expect(one(page, 'security-error').textContent).toBe('Could not load sessions.');
  });

  it('revokes one session, says so, and reloads the list', async () => {
    const getSessions = vi
      .spyOn(authApi, 'getSessions')
      .mockResolvedValueOnce([current, phone])
      .mockResolvedValueOnce([current]);
    let finish: () => void = () => undefined;
    vi.spyOn(authApi, 'revokeSession').mockReturnValue(
      new Promise((resolve) => (finish = resolve)),
    );
    const page = await mount();

    await act(async () => {
      one(page, 'security-revoke').click();
      await Promise.resolve();
    });
    expect(authApi.revokeSession).toHaveBeenCalledWith('phone');
    expect((one(page, 'security-revoke') as HTMLButtonElement).textContent).toBe('Revoking…');
    expect((one(page, 'security-revoke') as HTMLButtonElement).disabled).toBe(true);

    await act(async () => {
      finish();
      await Promise.resolve();
    });
    await settle();
    expect(toastTexts()).toEqual([['success', 'Session revoked.']]);
    expect(getSessions).toHaveBeenCalledTimes(2);
    expect(all(page, 'security-session')).toHaveLength(1);
  });

  it.each([
    [
      'a known code',
      apiFailure(429, { code: 'common.rate_limited', metadata: { retryAfterSeconds: 12 } }),
      'You are going too fast. Try again in 12 seconds.',
    ],
    [
      'no answer',
      networkFailure(),
      'The server could not be reached. Check your connection and try again.',
    ],
    ['an unknown failure', apiFailure(500, {}), 'Could not revoke session.'],
  ])(
    'reports a failed revoke of other devices (%s) and keeps the list',
    async (_name, failure, text) => {
      vi.spyOn(authApi, 'getSessions').mockResolvedValue([current, phone]);
      vi.spyOn(authApi, 'revokeOtherSessions').mockRejectedValue(failure);
      const page = await mount();

      await act(async () => {
        one(page, 'security-revoke-others').click();
        await Promise.resolve();
      });
      await settle();
      expect(toastTexts()).toEqual([['error', text]]);
      expect(all(page, 'security-session')).toHaveLength(2);
      expect((one(page, 'security-revoke-others') as HTMLButtonElement).textContent).toBe(
        'Sign out other devices',
      );
    },
  );

  it('signs out the other devices and reloads the list', async () => {
    vi.spyOn(authApi, 'getSessions')
      .mockResolvedValueOnce([current, phone])
      .mockResolvedValueOnce([current]);
    vi.spyOn(authApi, 'revokeOtherSessions').mockResolvedValue(undefined);
    const page = await mount();

    await act(async () => {
      one(page, 'security-revoke-others').click();
      await Promise.resolve();
    });
    await settle();
    expect(toastTexts()).toEqual([['success', 'Other sessions revoked.']]);
    expect(all(page, 'security-session')).toHaveLength(1);
    expect((one(page, 'security-revoke-others') as HTMLButtonElement).disabled).toBe(true);
  });
});
