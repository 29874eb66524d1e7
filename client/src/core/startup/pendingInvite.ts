// An invite that arrived while nobody was signed in waits here for the next sign-in.
import { create } from 'zustand';
import { useAuthStore } from '../stores/authStore';
import type { DeepLinkTarget } from './deepLink';
import { exchangeHandoff } from './handoffExchange';
import { openInvite } from './inviteOpening';
import { confirmAccountSwitch, confirmInviteJoin } from './linkConsent';

interface PendingInviteState {
  code: string | null;
  hold: (code: string) => void;
  /** The held code, cleared. */
  take: () => string | null;
}

export const usePendingInviteStore = create<PendingInviteState>()((set, get) => ({
  code: null,
  hold: (code) => set({ code }),
  take: () => {
    const { code } = get();
    if (code !== null) set({ code: null });
    return code;
  },
}));

/** Opens the invite once the signed-in user agrees, else holds it for the sign-in. */
export function deliverInvite(code: string): void {
  if (useAuthStore.getState().isAuthenticated) void openInvite(code, confirmInviteJoin);
  else usePendingInviteStore.getState().hold(code);
}

/**
 * A handoff code signs in first (and then opens the invite that came with it); while someone is
 * signed in, only once they agree to leave their session.
 */
export function handleLinkTarget(target: DeepLinkTarget): void {
  if (target.handoffCode)
    void exchangeHandoff(target.handoffCode, target.inviteCode, confirmAccountSwitch);
  else if (target.inviteCode) deliverInvite(target.inviteCode);
}
