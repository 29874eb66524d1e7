// Servers: structure changes reload the whole server; moderation changes patch the signed-in
// user's member entry; losing a server or the platform removes it or signs out.
import { useAuthStore } from '../../stores/authStore';
import { refreshServerStructure } from '../../stores/serverBundleLoad';
import { useServerStore } from '../../stores/serverStore';
import { removeServerLocally } from '../serverRemoval';
import { realtimeHooks } from '../voiceHooks';
import { optionalText, signedInUserId, textField } from './payload';
import type { HubEventHandler } from './payload';

const structureRefresh: HubEventHandler = async (payload) => {
  const serverId = textField(payload, 'serverId');
  if (serverId) await refreshServerStructure(serverId);
};

const serverRemoved: HubEventHandler = async (payload) => {
  const serverId = textField(payload, 'serverId');
  if (serverId) await removeServerLocally(serverId);
};

const platformAccessRevoked: HubEventHandler = () => useAuthStore.getState().logout();

const serverMuteStateChanged: HubEventHandler = (payload) => {
  const serverId = textField(payload, 'serverId');
  const userId = signedInUserId();
  const { isMuted } = payload;
  if (!serverId || typeof isMuted !== 'boolean') return;
  if (userId) useServerStore.getState().updateMemberMute(serverId, userId, isMuted);
  realtimeHooks.syncServerVoiceMuteState(serverId, isMuted);
};

const serverTextMuteStateChanged: HubEventHandler = (payload) => {
  const serverId = textField(payload, 'serverId');
  const userId = signedInUserId();
  const { isTextMuted } = payload;
  if (!serverId || !userId || typeof isTextMuted !== 'boolean') return;
  useServerStore.getState().updateMemberTextMute(serverId, userId, isTextMuted);
};

const serverTimeoutStateChanged: HubEventHandler = (payload) => {
  const serverId = textField(payload, 'serverId');
  const userId = textField(payload, 'userId');
  if (!serverId || !userId) return;
  useServerStore
    .getState()
    .updateMemberTimeout(serverId, userId, optionalText(payload, 'timedOutUntil'));
};

const serverBanStateChanged: HubEventHandler = async (payload) => {
  const serverId = textField(payload, 'serverId');
  const userId = textField(payload, 'userId');
  const bannedSelf = userId !== null && userId === signedInUserId();
  if (serverId && bannedSelf && payload.isActive === true) await removeServerLocally(serverId);
};

export const serverEvents = {
  ChannelLayoutChanged: structureRefresh,
  ServerRolesChanged: structureRefresh,
  ServerMembersChanged: structureRefresh,
  ServerUpdated: structureRefresh,
  ServerRemoved: serverRemoved,
  PlatformAccessRevoked: platformAccessRevoked,
  ServerMuteStateChanged: serverMuteStateChanged,
  ServerTextMuteStateChanged: serverTextMuteStateChanged,
  ServerTimeoutStateChanged: serverTimeoutStateChanged,
  ServerBanStateChanged: serverBanStateChanged,
};
