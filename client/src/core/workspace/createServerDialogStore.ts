// Whether the create-server dialog is open; the dock and the empty workspace both open it.
import { create } from 'zustand';

interface CreateServerDialogState {
  open: boolean;
  openDialog: () => void;
  closeDialog: () => void;
}

export const useCreateServerDialogStore = create<CreateServerDialogState>()((set) => ({
  open: false,
  openDialog: () => set({ open: true }),
  closeDialog: () => set({ open: false }),
}));
