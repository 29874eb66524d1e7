// Invite cards against a scripted invite lookup: their states, the lookups they share, and the
// button that opens or joins the server.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { inviteApi } from '../../../core/api/inviteApi';
import { setLanguagePreference } from '../../../core/i18n';
import type { InvitePreview } from '../../../core/records';
import { aServer } from '../../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useServerStore } from '../../../core/stores/serverStore';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { InviteCard } from './InviteCard';
import { forgetInviteLookups } from './inviteLookup';

const opening = vi.hoisted(() => ({
  openInvite: vi.fn(() => Promise.resolve()),
  openServerAfterInvite: vi.fn(() => Promise.resolve()),
}));
vi.mock('../../../core/startup/inviteOpening', () => opening);

const HOUR_MS = 3_600_000;

function preview(fields: Partial<InvitePreview> = {}): InvitePreview {
  return {
    serverId: 's1',
    serverName: 'Deep Water',
    serverIconUrl: null,
    memberCount: 12,
    expiresAt: null,
    maxUses: null,
    useCount: 0,
    ...fields,
  };
}

const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
const mountCard = (code = 'abc') => mountInDocument(<InviteCard code={code} />, settle);
const button = (view: HTMLElement) =>
  view.querySelector<HTMLButtonElement>('[data-testid="invite-card-open"]');

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  forgetInviteLookups();
  opening.openInvite.mockClear();
  opening.openServerAfterInvite.mockClear();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('states', () => {
  const inAnHour = () => new Date(Date.now() + HOUR_MS).toISOString();
  const anHourAgo = () => new Date(Date.now() - HOUR_MS).toISOString();
  it.each([
    ['a permanent invite', () => preview(), 'Permanent invite', true],
    ['a 24-hour invite', () => preview({ expiresAt: inAnHour() }), '24-hour invite', true],
    ['an expired invite', () => preview({ expiresAt: anHourAgo() }), 'Expired', false],
    [
      'an invite used up',
      () => preview({ expiresAt: inAnHour(), maxUses: 5, useCount: 5 }),
      'Usage limit reached',
      false,
    ],
  ])('%s', async (_case, make, status, usable) => {
    vi.spyOn(inviteApi, 'get').mockResolvedValue(make());
    const view = await mountCard();
    expect(view.textContent).toContain('Deep Water');
    expect(view.textContent).toContain('12 members');
    expect(view.querySelector('[data-testid="invite-card-status"]')?.textContent).toBe(status);
    expect(button(view)?.disabled).toBe(!usable);
  });

  it('reads as loading, then as unavailable with no button to press when the lookup fails', async () => {
    let fail: (error: Error) => void = () => undefined;
    vi.spyOn(inviteApi, 'get').mockReturnValue(
      new Promise((_resolve, reject) => {
        fail = reject;
      }),
    );
    const view = await mountCard();
    expect(view.textContent).toContain('Loading invite...');
    expect(button(view)?.disabled).toBe(true);
    await act(async () => {
      fail(new Error('gone'));
      await settle();
    });
    expect(view.textContent).toContain('This invite cannot be opened right now.');
    expect(button(view)?.disabled).toBe(true);
  });
});

describe('lookups', () => {
  it('asks once per code for every card showing it, and not again for later cards', async () => {
    const get = vi.spyOn(inviteApi, 'get').mockResolvedValue(preview());
    await mountCard('abc');
    await mountCard('abc');
    expect(get).toHaveBeenCalledTimes(1);
    const later = await mountInDocument(<InviteCard code="abc" />);
    expect(later.textContent).toContain('Deep Water');
    expect(get).toHaveBeenCalledTimes(1);
  });

  it('asks again after a failed lookup', async () => {
    const get = vi
      .spyOn(inviteApi, 'get')
      .mockRejectedValueOnce(new Error('offline'))
      .mockResolvedValueOnce(preview());
    await mountCard('abc');
    const retried = await mountCard('abc');
    expect(get).toHaveBeenCalledTimes(2);
    expect(retried.textContent).toContain('Deep Water');
  });
});

describe('the button', () => {
  it('joins by the code for someone outside the server, reading "Opening..." meanwhile', async () => {
    vi.spyOn(inviteApi, 'get').mockResolvedValue(preview());
    let finish: () => void = () => undefined;
    opening.openInvite.mockReturnValueOnce(
      new Promise<void>((resolve) => {
        finish = resolve;
      }),
    );
    const view = await mountCard('abc');
    expect(button(view)?.textContent).toBe('Join');
    await act(async () => {
      button(view)?.click();
      await settle();
    });
    expect(opening.openInvite).toHaveBeenCalledWith('abc');
    expect(button(view)?.textContent).toBe('Opening...');
    await act(async () => {
      finish();
      await settle();
    });
    expect(button(view)?.textContent).toBe('Join');
  });

  it('opens the server for a member', async () => {
    useServerStore.getState().setServers([aServer('s1')]);
    vi.spyOn(inviteApi, 'get').mockResolvedValue(preview());
    const view = await mountCard('abc');
    expect(button(view)?.textContent).toBe('Open');
    await act(async () => {
      button(view)?.click();
      await settle();
    });
    expect(opening.openServerAfterInvite).toHaveBeenCalledWith('s1', null);
    expect(opening.openInvite).not.toHaveBeenCalled();
  });
});
