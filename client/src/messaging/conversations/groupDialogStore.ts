// The page's people dialog: creating a group from the friends panel, or adding people to a
// conversation from its centre. One at a time.
import { create } from 'zustand';

export type GroupDialog = { kind: 'create' } | { kind: 'addPeople'; conversationId: string };

export interface GroupDialogState {
  dialog: GroupDialog | null;
  openCreateGroup: () => void;
  openAddPeople: (conversationId: string) => void;
  close: () => void;
}

export const useGroupDialogStore = create<GroupDialogState>()((set) => ({
  dialog: null,
  openCreateGroup: () => {
    set({ dialog: { kind: 'create' } });
  },
  openAddPeople: (conversationId) => {
    set({ dialog: { kind: 'addPeople', conversationId } });
  },
  close: () => {
    set({ dialog: null });
  },
}));
