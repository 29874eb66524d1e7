// Notifications as the service sends them, and the client's normalised form.

export interface NotificationActor {
  userId: string;
  displayName: string;
  avatarUrl: string | null;
}

export interface NotificationWire {
  id: string;
  type: string;
  friendshipId?: string | null;
  serverId?: string | null;
  serverName?: string | null;
  channelId?: string | null;
  channelName?: string | null;
  messageId?: string | null;
  conversationId?: string | null;
  conversationName?: string | null;
  conversationMessageId?: string | null;
  actor?: NotificationActor | null;
  title?: string | null;
  body?: string | null;
  isRead: boolean;
  createdAt: string;
  readAt?: string | null;
}

export type NotificationCategory =
  | 'channelTag'
  | 'reply'
  | 'reaction'
  | 'friendRequest'
  | 'friendAccepted'
  | 'conversation'
  | 'conversationVoicePing'
  | 'system';

export interface NotificationRecord {
  id: string;
  type: NotificationCategory;
  rawType: string;
  friendshipId: string | null;
  serverId: string | null;
  serverName: string | null;
  channelId: string | null;
  channelName: string | null;
  messageId: string | null;
  conversationId: string | null;
  conversationName: string | null;
  conversationMessageId: string | null;
  actorId: string | null;
  actorDisplayName: string | null;
  actorAvatarUrl: string | null;
  title: string | null;
  body: string | null;
  preview: string | null;
  isRead: boolean;
  createdAt: string;
  readAt: string | null;
}

export interface NotificationCenterSnapshot {
  notifications: NotificationRecord[];
  channelTagCounts: Record<string, number>;
  unreadCount: number;
}

export interface NotificationCountsSnapshot {
  unreadCount: number;
  channelTagCounts: Record<string, number>;
}
