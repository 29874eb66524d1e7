// Small record builders for store tests: every field filled, overridable where a test cares.
import type {
  Channel,
  ConversationMessage,
  ConversationSummary,
  Message,
  NotificationRecord,
  Server,
  ServerMember,
  VoiceParticipant,
} from '../records';

export function aMessage(fields: Partial<Message> & Pick<Message, 'id'>): Message {
  return {
    channelId: 'c1',
    authorId: 'u1',
    authorUsername: 'ada',
    authorDisplayName: 'Ada',
    authorAvatarUrl: null,
    content: 'hello',
    createdAt: '2026-01-01T10:00:00Z',
    editedAt: null,
    pinnedAt: null,
    isDeleted: false,
    replyTo: null,
    forwardedFrom: null,
    attachments: [],
    reactions: [],
    poll: null,
    linkPreview: null,
    ...fields,
  };
}

export function aConversationMessage(
  fields: Partial<ConversationMessage> & Pick<ConversationMessage, 'id'>,
): ConversationMessage {
  return {
    conversationId: 'dm1',
    authorId: 'u1',
    authorUsername: 'ada',
    authorDisplayName: 'Ada',
    authorAvatarUrl: null,
    content: 'hello',
    createdAt: '2026-01-01T10:00:00Z',
    editedAt: null,
    pinnedAt: null,
    isDeleted: false,
    replyTo: null,
    forwardedFrom: null,
    attachments: [],
    reactions: [],
    poll: null,
    linkPreview: null,
    ...fields,
  };
}

export function aSummary(
  fields: Partial<ConversationSummary> & Pick<ConversationSummary, 'id'>,
): ConversationSummary {
  return {
    type: 'direct',
    name: null,
    members: [],
    lastMessage: null,
    lastMessageAt: null,
    updatedAt: '2026-01-01T00:00:00Z',
    ...fields,
  };
}

export function aServer(id: string, fields: Partial<Server> = {}): Server {
  return {
    id,
    name: `Server ${id}`,
    iconUrl: null,
    backgroundUrl: null,
    vanityCode: null,
    ownerId: 'u1',
    createdAt: '2026-01-01T00:00:00Z',
    memberCount: 1,
    currentUserPermissions: [],
    ...fields,
  };
}

export function aChannel(id: string, type: Channel['type'], serverId = 's1'): Channel {
  return {
    id,
    serverId,
    name: id,
    type,
    topic: null,
    categoryId: null,
    position: 0,
    slowmodeSeconds: 0,
    effectivePermissions: [],
  };
}

export function aMember(userId: string, fields: Partial<ServerMember> = {}): ServerMember {
  return {
    userId,
    username: userId,
    displayName: `Name ${userId}`,
    nickname: null,
    avatarUrl: null,
    status: 'online',
    roleIds: [],
    isOwner: false,
    isBot: false,
    joinedAt: '2026-01-01T00:00:00Z',
    isMuted: false,
    isTextMuted: false,
    timedOutUntil: null,
    mentionsEnabled: true,
    ...fields,
  };
}

export function aNotification(
  fields: Partial<NotificationRecord> & Pick<NotificationRecord, 'id'>,
): NotificationRecord {
  return {
    type: 'channelTag',
    rawType: 'user_tagged',
    friendshipId: null,
    serverId: null,
    serverName: null,
    channelId: null,
    channelName: null,
    messageId: null,
    conversationId: null,
    conversationName: null,
    conversationMessageId: null,
    actorId: null,
    actorDisplayName: null,
    actorAvatarUrl: null,
    title: null,
    body: null,
    preview: null,
    isRead: false,
    createdAt: '2026-01-01T10:00:00Z',
    readAt: null,
    ...fields,
  };
}

export function aParticipant(
  userId: string,
  fields: Partial<VoiceParticipant> = {},
): VoiceParticipant {
  return {
    userId,
    displayName: `Name ${userId}`,
    avatarUrl: null,
    isMuted: false,
    isSpeaking: false,
    isScreenSharing: false,
    screenShareLabel: null,
    ...fields,
  };
}

export const ids = (list: readonly { id: string }[]): string[] => list.map((entry) => entry.id);
