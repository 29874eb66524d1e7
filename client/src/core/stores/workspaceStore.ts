// Which space the workspace shows, and what the friends space has selected.
import { create } from 'zustand';
import type { Contact } from '../records';

export type Workspace = 'server' | 'friends';

export interface WorkspaceState {
  activeWorkspace: Workspace;
  selectedConversationId: string | null;
  /** A person without an open conversation: the draft a first message will turn into one. */
  selectedDirectContact: Contact | null;

  setActiveWorkspace: (workspace: Workspace) => void;
  /** Also clears the draft contact. */
  setSelectedConversationId: (conversationId: string | null) => void;
  /** Also clears the selected conversation, even when the contact is null. */
  setSelectedDirectContact: (contact: Contact | null) => void;
  reset: () => void;
}

type WorkspaceData = Pick<
  WorkspaceState,
  'activeWorkspace' | 'selectedConversationId' | 'selectedDirectContact'
>;

const initialState = (): WorkspaceData => ({
  activeWorkspace: 'server',
  selectedConversationId: null,
  selectedDirectContact: null,
});

export const useWorkspaceStore = create<WorkspaceState>()((set) => ({
  ...initialState(),

  setActiveWorkspace: (activeWorkspace) => {
    set({ activeWorkspace });
  },

  setSelectedConversationId: (selectedConversationId) => {
    set({ selectedConversationId, selectedDirectContact: null });
  },

  setSelectedDirectContact: (selectedDirectContact) => {
    set({ selectedDirectContact, selectedConversationId: null });
  },

  reset: () => {
    set(initialState());
  },
}));
