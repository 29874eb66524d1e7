import type { PermissionName } from './permissions';
import type { Presence } from './presence';

export interface Server {
  id: string;
  name: string;
  iconUrl: string | null;
  backgroundUrl: string | null;
  vanityCode: string | null;
  ownerId: string;
  createdAt: string;
  memberCount: number;
  currentUserPermissions: PermissionName[];
}

export type ChannelType = 'text' | 'voice';

export interface Channel {
  id: string;
  serverId: string;
  name: string;
  type: ChannelType;
  topic: string | null;
  categoryId: string | null;
  position: number;
  slowmodeSeconds: number;
  effectivePermissions: PermissionName[];
  /** Sent by some answers beside `effectivePermissions`; message management reads it when present. */
  currentUserPermissions?: PermissionName[];
}

export interface ChannelCategory {
  id: string;
  serverId: string;
  name: string;
  position: number;
}

export interface ServerMember {
  userId: string;
  username: string;
  displayName: string;
  nickname: string | null;
  avatarUrl: string | null;
  status: Presence;
  roleIds: string[];
  isOwner: boolean;
  isBot: boolean;
  joinedAt: string;
  isMuted: boolean;
  isTextMuted: boolean;
  timedOutUntil: string | null;
  mentionsEnabled: boolean;
}

export interface MemberDirectoryPage {
  members: ServerMember[];
  nextCursor: string | null;
}

export interface Role {
  id: string;
  name: string;
  colorHex: string | null;
  position: number;
  permissions: PermissionName[];
  displaySeparately: boolean;
  mentionable: boolean;
  isSystemDefault: boolean;
  memberCount: number;
}

export interface ServerCommandOption {
  name: string;
  required: boolean;
}

export interface ServerCommand {
  id: string;
  /** Lower-case word typed after "/". */
  name: string;
  description: string;
  botDisplayName: string;
  botAvatarUrl: string | null;
  options: ServerCommandOption[];
}

export interface VoiceSnapshotParticipant {
  userId: string;
  displayName: string;
  avatarUrl: string | null;
}

export interface ServerVoiceSnapshot {
  channelId: string;
  participants: VoiceSnapshotParticipant[];
}

/** One channel's read position, from the server snapshot or a read-state report. */
export interface ChannelReadState {
  channelId: string;
  unreadCount: number;
  firstUnreadAt: string | null;
  firstUnreadMessageId: string | null;
  lastReadAt: string | null;
  lastReadMessageId: string | null;
}
