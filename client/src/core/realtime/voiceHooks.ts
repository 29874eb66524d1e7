// What hub events ask of the voice engine, which registers itself here when it loads so the hub
// never imports it. Until then nobody is in a voice room, so only the leave is ever reached.
import { sessionHooks } from '../session/sessionHooks';
import { reloadConversationVoiceParticipants } from '../stores/backgroundReloads';
import type { NotificationRecord } from '../records';

export interface RealtimeVoiceHooks {
  joinVoiceChannel: (channelId: string) => Promise<void>;
  leaveVoiceChannel: () => Promise<void>;
  /** A moderator muted or unmuted the user for the whole server. */
  syncServerVoiceMuteState: (serverId: string, isMuted: boolean) => void;
  refreshConversationVoiceParticipants: (conversationId: string) => Promise<void>;
  /** Offers a new notification as a desktop notification. */
  offerDesktopNotification: (record: NotificationRecord) => void;
}

export const realtimeHooks: RealtimeVoiceHooks = {
  joinVoiceChannel: () => Promise.reject(new Error('No voice engine is loaded.')),
  leaveVoiceChannel: () => sessionHooks.leaveVoice(),
  syncServerVoiceMuteState: () => undefined,
  refreshConversationVoiceParticipants: reloadConversationVoiceParticipants,
  offerDesktopNotification: () => undefined,
};

export function bindRealtimeHooks(hooks: Partial<RealtimeVoiceHooks>): void {
  Object.assign(realtimeHooks, hooks);
}
