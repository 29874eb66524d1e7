// An invite card's button: a member opens the server, anyone else joins it by the invite's code.
import type { InvitePreview } from '../../../core/records';
import { describeError } from '../../../core/session/describeError';
import { openInvite, openServerAfterInvite } from '../../../core/startup/inviteOpening';
import { useToastStore } from '../../../core/stores/toastStore';

export async function openInviteFromCard(
  code: string,
  preview: InvitePreview,
  isMember: boolean,
): Promise<void> {
  if (!isMember) {
    // The join flow reports its own failures.
    await openInvite(code);
    return;
  }
  try {
    await openServerAfterInvite(preview.serverId, null);
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'app.invite.openFailed'));
  }
}
