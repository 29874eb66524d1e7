// The full profile view of one user, optionally seen from one server.
import { create } from 'zustand';

export interface OpenProfile {
  userId: string;
  serverId: string | null;
}

export interface ProfileModalState {
  profile: OpenProfile | null;
  openProfile: (userId: string, serverId?: string | null) => void;
  closeProfile: () => void;
}

export const useProfileModalStore = create<ProfileModalState>()((set) => ({
  profile: null,
  openProfile: (userId, serverId = null) => {
    set({ profile: { userId, serverId } });
  },
  closeProfile: () => {
    set({ profile: null });
  },
}));
