// A link to one message: `?jump=<serverId>/<channelId>/<messageId>` in the page address opens that
// server and channel and shows the message in context. It waits for the sign-in when there is none.
import { isIdText } from '../idText';
import { translate } from '../i18n';
import type { JumpTarget } from '../records';
import { describeError } from '../session/describeError';
import { useAuthStore } from '../stores/authStore';
import { useChannelMessageStore } from '../stores/channelMessageStore';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { openServer, selectChannel } from '../workspace/navigation';
import { whenFirstLoadSettled } from './workspaceReady';

export const JUMP_PARAMETER = 'jump';

export function parseJumpParameter(value: string | null): JumpTarget | null {
  const parts = (value ?? '').trim().split('/');
  if (parts.length !== 3 || !parts.every(isIdText)) return null;
  const [serverId, channelId, messageId] = parts as [string, string, string];
  return { serverId, channelId, messageId, source: 'reply' };
}

let held: JumpTarget | null = null;

export function holdJumpLink(target: JumpTarget): void {
  held = target;
}

export function takeHeldJumpLink(): JumpTarget | null {
  const target = held;
  held = null;
  return target;
}

class UnknownJumpTarget extends Error {}

/** Switches to the target's server and channel and queues the jump the timeline then performs. */
export async function openJumpLink(target: JumpTarget): Promise<void> {
  await whenFirstLoadSettled();
  if (!useAuthStore.getState().isAuthenticated || !target.serverId) return;
  const { serverId } = target;
  try {
    const servers = useServerStore.getState();
    if (!servers.servers.some((server) => server.id === serverId))
      throw new UnknownJumpTarget('not a member of the server');
    if (servers.activeServerId !== serverId || !servers.channels[serverId])
      await openServer(serverId);
    const channel = useServerStore
      .getState()
      .channels[serverId]?.find((entry) => entry.id === target.channelId && entry.type === 'text');
    if (!channel) throw new UnknownJumpTarget('no such text channel');
    useChannelMessageStore.getState().queueJumpTarget(target);
    await selectChannel(channel);
  } catch (error) {
    console.warn('[app] opening the message link failed', error);
    useToastStore
      .getState()
      .error(
        error instanceof UnknownJumpTarget
          ? translate('externalLink.error.openFailed')
          : describeError(error, 'externalLink.error.openFailed'),
      );
  }
}
