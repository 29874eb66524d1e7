// The REST API: its configuration, the client with the session rules, and the operation catalogue.
export { apiBase, apiUrl, hubUrl, pointAtService, webOrigin } from './config';
export { apiClient } from './client';
export { authApi } from './authApi';
export type { AcceptedLegalDocument, LoginRequest, RegisterRequest } from './authApi';
export { legalApi } from './legalApi';
export { userApi } from './userApi';
export type { ProfileUpdate } from './userApi';
export { inviteApi } from './inviteApi';
export { friendsApi } from './friendsApi';
export { serverApi } from './serverApi';
export type {
  CategoryUpdate,
  ChannelLayout,
  ChannelUpdate,
  EmojiUpdate,
  MemberDirectoryQuery,
  NewChannel,
  NewEmoji,
  NewInvite,
  NewReactionRoleBinding,
  PermissionOverrideInput,
  RoleUpdate,
  ServerUpdate,
  TimeoutRequest,
} from './serverApi';
export { messageApi } from './messageApi';
export type {
  CommandInvocation,
  MessageSearchQuery,
  NewChannelMessage,
  OutgoingAttachment,
} from './messageApi';
export type { EditOptions, LinkPreviewChoice, ReportRequest } from './scopedMessages';
export { conversationApi } from './conversationApi';
export type {
  ConversationMembersAddition,
  NewConversationMessage,
  NewGroupConversation,
} from './conversationApi';
export { linkPreviewApi } from './linkPreviewApi';
export { notificationApi } from './notificationApi';
export type { MarkReadRequest } from './notificationApi';
export { notificationCategory, readCountsSnapshot, readNotification } from './notificationAnswers';
