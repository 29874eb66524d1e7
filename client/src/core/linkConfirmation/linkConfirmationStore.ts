// A link that would change who is signed in here, or which servers they belong to, waits for the
// user's word: links can come from anyone.
import { create } from 'zustand';

export interface AccountSummary {
  id: string;
  name: string;
  username: string;
  avatarUrl: string | null;
}

export interface ServerSummary {
  id: string;
  name: string;
  iconUrl: string | null;
  memberCount: number;
}

export type LinkConfirmationRequest =
  /** A sign-in code: the account named is the one that would be signed out. */
  | { kind: 'handoff'; account: AccountSummary }
  /** An invite: the server it joins and the account that would join it. */
  | { kind: 'invite'; account: AccountSummary; server: ServerSummary };

interface LinkConfirmationState {
  request: LinkConfirmationRequest | null;
}

export const useLinkConfirmationStore = create<LinkConfirmationState>()(() => ({ request: null }));

let settle: ((accepted: boolean) => void) | null = null;

/** Shows the request; true once the user confirms, false when they decline or a newer link asks. */
export function askLinkConfirmation(request: LinkConfirmationRequest): Promise<boolean> {
  settle?.(false);
  return new Promise((resolve) => {
    settle = resolve;
    useLinkConfirmationStore.setState({ request });
  });
}

export function answerLinkConfirmation(accepted: boolean): void {
  const resolve = settle;
  settle = null;
  useLinkConfirmationStore.setState({ request: null });
  resolve?.(accepted);
}
