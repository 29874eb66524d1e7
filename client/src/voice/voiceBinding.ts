// Imported once by the app entry: the hub and the session reach the voice engine through their hooks,
// undelivered leaves go out whenever they can, and volume changes reach the room at once.
import { bindRealtimeHooks } from '../core/realtime/voiceHooks';
import { bindSessionHooks } from '../core/session/sessionHooks';
import { useAuthStore } from '../core/stores/authStore';
import { useSettingsStore } from '../core/stores/settingsStore';
import { flushPendingLeaves } from './engine/pendingLeaves';
import { applyRemoteVolumes } from './engine/remoteAudio';
import { preloadRoomSounds } from './roomSounds';
import { voiceEngine } from './voiceEngine';

bindRealtimeHooks({
  joinVoiceChannel: voiceEngine.joinVoiceChannel,
  leaveVoiceChannel: voiceEngine.leaveVoiceChannel,
  syncServerVoiceMuteState: (serverId, isMuted) => {
    void voiceEngine.syncServerVoiceMuteState(serverId, isMuted);
  },
  refreshConversationVoiceParticipants: voiceEngine.refreshConversationVoiceParticipants,
});
bindSessionHooks({ leaveVoice: voiceEngine.leaveVoiceChannel });

preloadRoomSounds();

// Signed in is when leaves can be sent: at start-up with a stored session, and at every sign-in.
window.addEventListener('online', () => void flushPendingLeaves());
useAuthStore.subscribe((state, previous) => {
  if (state.isAuthenticated && !previous.isAuthenticated) void flushPendingLeaves();
});

useSettingsStore.subscribe((state, previous) => {
  if (
    state.localMutedUsersByServer !== previous.localMutedUsersByServer ||
    state.memberVolumesByServer !== previous.memberVolumesByServer
  )
    applyRemoteVolumes();
});
