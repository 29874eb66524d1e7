export interface BanRecord {
  id: string;
  userId: string;
  displayName: string;
  username: string;
  /** Who banned. */
  actorDisplayName: string;
  isActive: boolean;
  createdAt: string;
  liftedAt: string | null;
  reason: string | null;
}

export interface ModerationLogEntry {
  id: string;
  /** `timeout`, `timeout_cleared`, `ban`, `ban_lifted`, `kick`, `mute`; others shown as they are. */
  actionType: string;
  actorDisplayName: string;
  targetDisplayName: string;
  createdAt: string;
  reason: string | null;
}
