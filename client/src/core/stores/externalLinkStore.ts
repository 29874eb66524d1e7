// A link waiting for the user's confirmation before it leaves the application.
import { create } from 'zustand';
import { describeExternalLink } from '../host';
import type { PendingLink } from '../host';

export interface ExternalLinkState {
  pendingLink: PendingLink | null;
  /** Asks for confirmation; anything but an http or https address is ignored. */
  requestLinkOpen: (url: string, title?: string | null) => void;
  clearPendingLink: () => void;
}

export const useExternalLinkStore = create<ExternalLinkState>()((set) => ({
  pendingLink: null,
  requestLinkOpen: (url, title) => {
    const pendingLink = describeExternalLink(url, title);
    if (pendingLink) set({ pendingLink });
  },
  clearPendingLink: () => {
    set({ pendingLink: null });
  },
}));
