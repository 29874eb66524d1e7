// Servers where the user may invite people get their member list early, so invite pickers can tell
// who is already there. Failures are left for the next time the server is opened.
import { useEffect, useRef } from 'react';
import { serverApi } from '../api/serverApi';
import { useServerStore } from '../stores/serverStore';

export function useInviteMemberPreload(): void {
  const servers = useServerStore((state) => state.servers);
  const members = useServerStore((state) => state.members);
  const requested = useRef(new Set<string>());

  useEffect(() => {
    for (const server of servers) {
      if (!server.currentUserPermissions.includes('CreateInvites')) continue;
      if (members[server.id] || requested.current.has(server.id)) continue;
      requested.current.add(server.id);
      serverApi
        .getMembers(server.id)
        .then((list) => {
          useServerStore.getState().setMembers(server.id, list);
        })
        .catch(() => undefined);
    }
  }, [servers, members]);
}
