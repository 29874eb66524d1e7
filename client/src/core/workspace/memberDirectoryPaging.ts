// The next page of a server's member directory, behind the list's load-more control.
import { serverApi } from '../api/serverApi';
import { describeError } from '../session/describeError';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';

/** Asks only when there is a next page and none is loading; a failure keeps what the list had. */
export async function loadMoreMembers(serverId: string): Promise<void> {
  const paging = useServerStore.getState().memberDirectoryState[serverId];
  if (!paging?.nextCursor || paging.loading) return;
  const store = useServerStore.getState();
  store.setMemberDirectoryLoading(serverId, true);
  try {
    const page = await serverApi.getMemberDirectoryPage(serverId, { cursor: paging.nextCursor });
    useServerStore.getState().appendMemberDirectoryPage(serverId, page);
  } catch (error) {
    useServerStore.getState().setMemberDirectoryLoading(serverId, false);
    useToastStore.getState().error(describeError(error, 'social.memberDirectoryLoadFailed'));
  }
}
