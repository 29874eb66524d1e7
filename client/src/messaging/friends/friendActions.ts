// What the friends panel and the people views do to a relationship. Each action reports its result
// as one toast; a success reloads the overview (and re-runs the search where results show the state),
// a failure leaves every store as it was.
import { friendsApi } from '../../core/api/friendsApi';
import { translate } from '../../core/i18n';
import type { TranslationKey } from '../../core/i18n';
import { loadFriendsOverview } from '../../core/realtime/workspaceLoad';
import { describeError } from '../../core/session/describeError';
import { useFriendsStore } from '../../core/stores/friendsStore';
import { useToastStore } from '../../core/stores/toastStore';
import { openDirectMessage } from '../../core/workspace/navigation';
import { rerunSearch } from './userSearch';

/** The toast of a success and the fallback text of a failure. */
export interface ActionTexts {
  success: string;
  successType?: 'success' | 'info';
  failure: TranslationKey;
}

async function reloadOverviewAndSearch(): Promise<void> {
  await loadFriendsOverview();
  await rerunSearch();
}

/** True when the request succeeded; the after-steps have run by the time it answers. */
async function runAction(
  request: () => Promise<unknown>,
  texts: ActionTexts,
  after: () => Promise<void>,
): Promise<boolean> {
  const toasts = useToastStore.getState();
  try {
    await request();
  } catch (error) {
    toasts.error(describeError(error, texts.failure));
    return false;
  }
  toasts.add(texts.success, texts.successType ?? 'success');
  await after();
  return true;
}

export function sendFriendRequest(userId: string): Promise<boolean> {
  return runAction(
    () => friendsApi.sendRequest(userId),
    {
      success: translate('social.toast.friendRequestSent'),
      failure: 'social.friendRequestSendFailed',
    },
    reloadOverviewAndSearch,
  );
}

/** The new friend's direct message opens once the reloaded overview lists them. */
export function acceptFriendRequest(friendshipId: string, userId: string): Promise<boolean> {
  return runAction(
    () => friendsApi.acceptRequest(friendshipId),
    {
      success: translate('social.toast.friendRequestAccepted'),
      failure: 'social.friendRequestAcceptFailed',
    },
    async () => {
      await reloadOverviewAndSearch();
      const friend = useFriendsStore.getState().friends.find((entry) => entry.userId === userId);
      if (friend) openDirectMessage(friend);
    },
  );
}

export function rejectFriendRequest(friendshipId: string): Promise<boolean> {
  return runAction(
    () => friendsApi.rejectRequest(friendshipId),
    {
      success: translate('social.toast.friendRequestRejected'),
      successType: 'info',
      failure: 'social.friendRequestRejectFailed',
    },
    reloadOverviewAndSearch,
  );
}

export function withdrawFriendRequest(friendshipId: string): Promise<boolean> {
  return runAction(
    () => friendsApi.cancelRequest(friendshipId),
    {
      success: translate('social.toast.friendRequestCancelled'),
      successType: 'info',
      failure: 'social.friendRequestCancelFailed',
    },
    reloadOverviewAndSearch,
  );
}

export function removeFriend(userId: string): Promise<boolean> {
  return runAction(
    () => friendsApi.removeFriend(userId),
    {
      success: translate('social.toast.friendRemoved'),
      successType: 'info',
      failure: 'social.friendRemoveFailed',
    },
    loadFriendsOverview,
  );
}

/** The member list's texts: "{name} blocked" and its fallback. Other places pass their own. */
export function memberBlockTexts(name: string): ActionTexts {
  return { success: translate('app.page.blocked', { name }), failure: 'social.userBlockFailed' };
}

/** The member list's texts: "{name} unblocked" and its fallback. */
export function memberUnblockTexts(name: string): ActionTexts {
  return {
    success: translate('app.page.unblocked', { name }),
    failure: 'social.userUnblockFailed',
  };
}

export function blockUser(userId: string, texts: ActionTexts): Promise<boolean> {
  return runAction(() => friendsApi.blockUser(userId), texts, loadFriendsOverview);
}

export function unblockUser(userId: string, texts: ActionTexts): Promise<boolean> {
  return runAction(() => friendsApi.unblockUser(userId), texts, loadFriendsOverview);
}
