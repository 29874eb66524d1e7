// While someone is signed in, a link that would replace their session or join them to a server asks
// first: anyone can send a link, and opening it must not be enough. Signed out, links go ahead as
// they always did (a sign-in code signs in, an invite waits for the sign-in).
import { inviteApi } from '../api/inviteApi';
import {
  answerLinkConfirmation,
  askLinkConfirmation,
} from '../linkConfirmation/linkConfirmationStore';
import type { AccountSummary } from '../linkConfirmation/linkConfirmationStore';
import { useAuthStore } from '../stores/authStore';
import { useServerStore } from '../stores/serverStore';
import { whenFirstLoadSettled } from './workspaceReady';

function signedInAccount(): AccountSummary | null {
  const { isAuthenticated, user } = useAuthStore.getState();
  if (!isAuthenticated || !user) return null;
  return {
    id: user.id,
    name: user.displayName || user.username,
    username: user.username,
    avatarUrl: user.avatarUrl,
  };
}

/**
 * Before a sign-in code replaces the session. The service cannot say whose code it is without using
 * it up, so the question names the account that would be signed out.
 */
export function confirmAccountSwitch(): Promise<boolean> {
  const account = signedInAccount();
  return account ? askLinkConfirmation({ kind: 'handoff', account }) : Promise.resolve(true);
}

/**
 * Before an invite joins a server, named from the invite's preview (a failed preview rejects). A
 * server the user is already in only opens, so that one needs no question.
 */
export async function confirmInviteJoin(code: string): Promise<boolean> {
  const account = signedInAccount();
  if (!account) return true;
  const preview = await inviteApi.get(code);
  // The first load may still be filling the server list.
  await whenFirstLoadSettled();
  if (useServerStore.getState().servers.some((server) => server.id === preview.serverId))
    return true;
  return askLinkConfirmation({
    kind: 'invite',
    account,
    server: {
      id: preview.serverId,
      name: preview.serverName,
      iconUrl: preview.serverIconUrl,
      memberCount: preview.memberCount,
    },
  });
}

// Whatever a link asked is moot once its account has signed out.
useAuthStore.subscribe((state, previous) => {
  if (previous.isAuthenticated && !state.isAuthenticated) answerLinkConfirmation(false);
});
