// Servers and everything inside one: channels and categories, members, roles, permissions,
// moderation, emojis, reaction roles, commands, voice state and invites.
import type {
  BanRecord,
  Channel,
  ChannelCategory,
  ChannelReadState,
  ChannelType,
  DirectInviteResult,
  Invite,
  MemberDirectoryPage,
  MentionPreference,
  ModerationLogEntry,
  PermissionName,
  PermissionOverride,
  ReactionRoleBinding,
  Role,
  Server,
  ServerCommand,
  ServerEmoji,
  ServerMember,
  ServerVoiceSnapshot,
  UploadSession,
  UploadSessionRequest,
} from '../records';
import { call, callForNothing, path } from './http';

export interface ServerUpdate {
  name: string;
}

export interface NewChannel {
  name: string;
  topic: string | null;
  type: ChannelType;
  categoryId: string | null;
}

export interface ChannelUpdate {
  name: string;
  topic: string | null;
  /** Text channels only. */
  slowmodeSeconds?: number;
}

export interface CategoryUpdate {
  name: string;
}

/** The complete structure: every category and every channel with its new place. */
export interface ChannelLayout {
  categories: { id: string; position: number }[];
  channels: { id: string; categoryId: string | null; position: number }[];
}

export interface MemberDirectoryQuery {
  limit?: number;
  /** `nextCursor` of the previous page; absent for the first. */
  cursor?: string;
}

export interface NewEmoji {
  name: string;
  objectKey: string;
  isAnimated: boolean;
}

export interface EmojiUpdate {
  name: string;
}

export interface RoleUpdate {
  name?: string;
  colorHex?: string | null;
  permissions?: PermissionName[];
  displaySeparately?: boolean;
  mentionable?: boolean;
}

/** A preset length in minutes, or a custom end. */
export interface TimeoutRequest {
  durationMinutes: number | null;
  untilUtc: string | null;
  reason: string | null;
}

/** A rule as sent: the service assigns ids. */
export type PermissionOverrideInput = Omit<PermissionOverride, 'id'>;

export interface NewReactionRoleBinding {
  channelId: string;
  messageId: string;
  emojiKey: string;
  roleId: string;
}

export interface NewInvite {
  /** 24, or null for a permanent code. */
  expiresInHours?: number | null;
  isUnlimited?: boolean;
}

const DIRECTORY_PAGE_SIZE = 120;

export const serverApi = {
  getAll: () => call<Server[]>('GET', '/servers'),
  getServer: (serverId: string) => call<Server>('GET', path`/servers/${serverId}`),
  create: (name: string) => call<Server>('POST', '/servers', { body: { name } }),
  update: (serverId: string, body: ServerUpdate) =>
    call<Server>('PATCH', path`/servers/${serverId}`, { body }),
  /** Null removes the code. */
  setVanityCode: (serverId: string, code: string | null) =>
    call<Server>('PUT', path`/servers/${serverId}/vanity`, { body: { code } }),
  delete: (serverId: string) => callForNothing('DELETE', path`/servers/${serverId}`),
  leave: (serverId: string) => callForNothing('DELETE', path`/servers/${serverId}/membership`),

  createIconUploadSession: (serverId: string, body: UploadSessionRequest) =>
    call<UploadSession>('POST', path`/servers/${serverId}/icon/upload-session`, { body }),
  finalizeIconUpload: (serverId: string, objectKey: string) =>
    call<Server>('POST', path`/servers/${serverId}/icon/complete`, { body: { objectKey } }),
  deleteIcon: (serverId: string) => call<Server>('DELETE', path`/servers/${serverId}/icon`),
  createBackgroundUploadSession: (serverId: string, body: UploadSessionRequest) =>
    call<UploadSession>('POST', path`/servers/${serverId}/background/upload-session`, { body }),
  finalizeBackgroundUpload: (serverId: string, objectKey: string) =>
    call<Server>('POST', path`/servers/${serverId}/background/complete`, { body: { objectKey } }),
  deleteBackground: (serverId: string) =>
    call<Server>('DELETE', path`/servers/${serverId}/background`),

  getChannels: (serverId: string) => call<Channel[]>('GET', path`/servers/${serverId}/channels`),
  getChannelCategories: (serverId: string) =>
    call<ChannelCategory[]>('GET', path`/servers/${serverId}/channels/categories`),
  createChannel: (serverId: string, body: NewChannel) =>
    call<Channel>('POST', path`/servers/${serverId}/channels`, { body }),
  updateChannel: (serverId: string, channelId: string, body: ChannelUpdate) =>
    call<Channel>('PATCH', path`/servers/${serverId}/channels/${channelId}`, { body }),
  deleteChannel: (serverId: string, channelId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/channels/${channelId}`),
  createCategory: (serverId: string, name: string) =>
    call<ChannelCategory>('POST', path`/servers/${serverId}/channels/categories`, {
      body: { name },
    }),
  updateCategory: (serverId: string, categoryId: string, body: CategoryUpdate) =>
    call<ChannelCategory>('PATCH', path`/servers/${serverId}/channels/categories/${categoryId}`, {
      body,
    }),
  deleteCategory: (serverId: string, categoryId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/channels/categories/${categoryId}`),
  reorderChannelLayout: (serverId: string, body: ChannelLayout) =>
    callForNothing('PUT', path`/servers/${serverId}/channels/layout`, { body }),

  getMembers: (serverId: string) => call<ServerMember[]>('GET', path`/servers/${serverId}/members`),
  getMemberDirectoryPage: (serverId: string, query: MemberDirectoryQuery = {}) =>
    call<MemberDirectoryPage>('GET', path`/servers/${serverId}/members/directory`, {
      query: { limit: query.limit ?? DIRECTORY_PAGE_SIZE, cursor: query.cursor },
    }),
  getChannelReadStates: (serverId: string) =>
    call<ChannelReadState[]>('GET', path`/servers/${serverId}/read-states`),
  getRoles: (serverId: string) => call<Role[]>('GET', path`/servers/${serverId}/roles`),
  getCommands: (serverId: string) =>
    call<ServerCommand[]>('GET', path`/servers/${serverId}/commands`),

  getEmojis: (serverId: string) => call<ServerEmoji[]>('GET', path`/servers/${serverId}/emojis`),
  createEmojiUploadSession: (serverId: string, body: UploadSessionRequest) =>
    call<UploadSession>('POST', path`/servers/${serverId}/emojis/upload-session`, { body }),
  createEmoji: (serverId: string, body: NewEmoji) =>
    call<ServerEmoji>('POST', path`/servers/${serverId}/emojis`, { body }),
  updateEmoji: (serverId: string, emojiId: string, body: EmojiUpdate) =>
    call<ServerEmoji>('PATCH', path`/servers/${serverId}/emojis/${emojiId}`, { body }),
  deleteEmoji: (serverId: string, emojiId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/emojis/${emojiId}`),

  /** The service chooses name, position and defaults. */
  createRole: (serverId: string, body: RoleUpdate = {}) =>
    call<Role>('POST', path`/servers/${serverId}/roles`, { body }),
  updateRole: (serverId: string, roleId: string, body: RoleUpdate) =>
    call<Role>('PATCH', path`/servers/${serverId}/roles/${roleId}`, { body }),
  deleteRole: (serverId: string, roleId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/roles/${roleId}`),
  /** Every non-default role, most senior first. */
  reorderRoles: (serverId: string, roleIds: string[]) =>
    callForNothing('PUT', path`/servers/${serverId}/roles/order`, { body: { roleIds } }),
  /** The member's complete new role list. */
  updateMemberRoles: (serverId: string, userId: string, roleIds: string[]) =>
    callForNothing('PUT', path`/servers/${serverId}/members/${userId}/roles`, {
      body: { roleIds },
    }),

  updateMemberMute: (serverId: string, userId: string, isMuted: boolean) =>
    callForNothing('PUT', path`/servers/${serverId}/members/${userId}/mute`, {
      body: { isMuted },
    }),
  applyMemberTimeout: (serverId: string, userId: string, body: TimeoutRequest) =>
    callForNothing('PUT', path`/servers/${serverId}/members/${userId}/timeout`, { body }),
  clearMemberTimeout: (serverId: string, userId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/members/${userId}/timeout`),
  applyMemberBan: (serverId: string, userId: string, reason: string | null) =>
    callForNothing('PUT', path`/servers/${serverId}/members/${userId}/ban`, {
      body: { reason, isActive: true },
    }),
  clearMemberBan: (serverId: string, userId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/members/${userId}/ban`),
  kickMember: (serverId: string, userId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/members/${userId}`),
  moveMemberVoiceChannel: (serverId: string, userId: string, channelId: string) =>
    callForNothing('PUT', path`/servers/${serverId}/members/${userId}/voice-channel`, {
      body: { channelId },
    }),
  getBans: (serverId: string) => call<BanRecord[]>('GET', path`/servers/${serverId}/bans`),
  getModerationLogs: (serverId: string) =>
    call<ModerationLogEntry[]>('GET', path`/servers/${serverId}/moderation/logs`),

  getChannelPermissions: (serverId: string, channelId: string) =>
    call<PermissionOverride[]>('GET', path`/servers/${serverId}/channels/${channelId}/permissions`),
  /** Replaces the whole rule list. */
  replaceChannelPermissions: (
    serverId: string,
    channelId: string,
    overrides: PermissionOverrideInput[],
  ) =>
    callForNothing('PUT', path`/servers/${serverId}/channels/${channelId}/permissions`, {
      body: { overrides },
    }),
  getCategoryPermissions: (serverId: string, categoryId: string) =>
    call<PermissionOverride[]>(
      'GET',
      path`/servers/${serverId}/categories/${categoryId}/permissions`,
    ),
  replaceCategoryPermissions: (
    serverId: string,
    categoryId: string,
    overrides: PermissionOverrideInput[],
  ) =>
    callForNothing('PUT', path`/servers/${serverId}/categories/${categoryId}/permissions`, {
      body: { overrides },
    }),

  updateOwnMentionPreference: (serverId: string, mentionsEnabled: boolean) =>
    call<MentionPreference>('PUT', path`/servers/${serverId}/membership/mentions`, {
      body: { mentionsEnabled },
    }),

  getReactionRoleBindings: (serverId: string) =>
    call<ReactionRoleBinding[]>('GET', path`/servers/${serverId}/reaction-roles`),
  createReactionRoleBinding: (serverId: string, body: NewReactionRoleBinding) =>
    call<ReactionRoleBinding>('POST', path`/servers/${serverId}/reaction-roles`, { body }),
  deleteReactionRoleBinding: (serverId: string, bindingId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/reaction-roles/${bindingId}`),

  getVoiceState: (serverId: string) =>
    call<ServerVoiceSnapshot[]>('GET', path`/servers/${serverId}/voice-state`),

  createInvite: (serverId: string, body: NewInvite = {}) =>
    call<Invite>('POST', path`/servers/${serverId}/invites`, { body }),
  getInvites: (serverId: string) => call<Invite[]>('GET', path`/servers/${serverId}/invites`),
  deleteInvite: (serverId: string, inviteId: string) =>
    callForNothing('DELETE', path`/servers/${serverId}/invites/${inviteId}`),
  sendDirectInvite: (serverId: string, targetUserId: string) =>
    call<DirectInviteResult>('POST', path`/servers/${serverId}/invites/direct-messages`, {
      body: { targetUserId },
    }),
};
