// The realtime hub: the connection's life, the groups the views want, typing announcements, and
// the loads that run around it.
export {
  joinChannel,
  joinConversation,
  joinServer,
  leaveChannel,
  leaveConversation,
  leaveServer,
  restartSignalR,
  sendConversationTyping,
  sendTyping,
  startSignalR,
  stopSignalR,
} from './hub';
export { removeServerLocally } from './serverRemoval';
export { bindRealtimeHooks } from './voiceHooks';
export type { RealtimeVoiceHooks } from './voiceHooks';
export { loadWorkspaceData } from './workspaceLoad';
export type { WorkspaceData } from './workspaceLoad';
