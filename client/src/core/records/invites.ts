export interface Invite {
  id: string;
  code: string;
  /** Null: permanent. */
  expiresAt: string | null;
  /** Null or 0: no limit. */
  maxUses: number | null;
  useCount: number;
  creatorDisplayName: string;
  createdAt: string;
}

/** What anyone signed in may see of an invite before joining. */
export interface InvitePreview {
  serverId: string;
  serverName: string;
  serverIconUrl: string | null;
  memberCount: number;
  expiresAt: string | null;
  maxUses: number | null;
  useCount: number;
}

export interface DirectInviteResult {
  invite: Invite;
  /** The direct conversation that received it. */
  conversationId: string;
}
