// The small member card that opens next to a clicked name or avatar.
import { create } from 'zustand';

/** The screen rectangle of the clicked element; a `DOMRect` fits. */
export interface AnchorRect {
  top: number;
  left: number;
  right: number;
  bottom: number;
  width: number;
  height: number;
}

export type ProfilePopoutSource = 'member-list' | 'message-author' | 'message-mention';

export interface ProfilePopout {
  serverId: string;
  userId: string;
  anchorRect: AnchorRect;
  source: ProfilePopoutSource;
}

export interface ProfilePopoutState {
  popout: ProfilePopout | null;
  openPopout: (popout: ProfilePopout) => void;
  closePopout: () => void;
}

export const useProfilePopoutStore = create<ProfilePopoutState>()((set) => ({
  popout: null,
  openPopout: (popout) => {
    set({ popout });
  },
  closePopout: () => {
    set({ popout: null });
  },
}));
