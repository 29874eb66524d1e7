// What clicking a message's avatar or author name does.
import type { MouseEvent } from 'react';
import { useProfilePopoutStore } from '../../core/stores/profilePopoutStore';

export interface AuthorActions {
  /** Absent outside a server: there is no member to show. */
  onOpen?: (event: MouseEvent<HTMLElement>) => void;
  onContextMenu?: (event: MouseEvent<HTMLElement>) => void;
}

export type AuthorContextMenuHandler = (
  authorId: string,
  pointer: { x: number; y: number },
) => void;

/** Primary click opens the member popout beside the clicked element; secondary click the member menu. */
export function useAuthorActions(
  serverId: string | null,
  authorId: string,
  onAuthorContextMenu?: AuthorContextMenuHandler,
): AuthorActions {
  const openPopout = useProfilePopoutStore((state) => state.openPopout);
  if (!serverId) return {};
  return {
    onOpen: (event) => {
      openPopout({
        serverId,
        userId: authorId,
        anchorRect: event.currentTarget.getBoundingClientRect(),
        source: 'message-author',
      });
    },
    onContextMenu: onAuthorContextMenu
      ? (event) => {
          event.preventDefault();
          onAuthorContextMenu(authorId, { x: event.clientX, y: event.clientY });
        }
      : undefined,
  };
}
