// Opening an invite: join, or open the server directly when the user is already in it.
import { inviteApi } from '../api/inviteApi';
import { serverApi } from '../api/serverApi';
import { translate } from '../i18n';
import type { Server } from '../records';
import { describeError, readApiError } from '../session/describeError';
import { useAuthStore } from '../stores/authStore';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { openServer } from '../workspace/navigation';
import { handledInviteCodes } from './handledCodes';
import { whenFirstLoadSettled } from './workspaceReady';

const ALREADY_MEMBER = 'invites.already_member';

/** Puts the server into the list (the record given, or the service's when it is missing), then opens it. */
export async function openServerAfterInvite(
  serverId: string,
  record: Server | null,
): Promise<void> {
  await whenFirstLoadSettled();
  if (!useAuthStore.getState().isAuthenticated)
    throw new Error('signed out before the invite opened');
  const store = useServerStore.getState();
  const known = store.servers.some((server) => server.id === serverId);
  if (record && known) store.updateServer(record);
  else if (record) store.addServer(record);
  else if (!known) store.addServer(await serverApi.getServer(serverId));
  await openServer(serverId);
}

async function openAlreadyJoined(code: string): Promise<boolean> {
  let serverId: string;
  try {
    ({ serverId } = await inviteApi.get(code));
  } catch (error) {
    console.warn('[app] invite lookup after join conflict failed', error);
    return false;
  }
  await openServerAfterInvite(serverId, null);
  useToastStore.getState().info(translate('app.invite.alreadyOpened'));
  return true;
}

/** Whether the invite may be joined; declining leaves everything as it was. */
export type InviteConsent = (code: string) => Promise<boolean>;

const goAhead: InviteConsent = () => Promise.resolve(true);

export async function openInvite(code: string, consent: InviteConsent = goAhead): Promise<void> {
  if (!handledInviteCodes.take(code)) return;
  try {
    if (!(await consent(code))) {
      handledInviteCodes.release(code);
      return;
    }
    const server = await inviteApi.join(code);
    await openServerAfterInvite(server.id, server);
    useToastStore.getState().success(translate('app.invite.accepted'));
    return;
  } catch (error) {
    if (readApiError(error)?.code === ALREADY_MEMBER) {
      try {
        if (await openAlreadyJoined(code)) return;
      } catch (openError) {
        fail(code, openError);
        return;
      }
    }
    fail(code, error);
  }
}

function fail(code: string, error: unknown): void {
  handledInviteCodes.release(code);
  useToastStore.getState().error(describeError(error, 'app.invite.openFailed'));
}
