// The signed-in user's own presence: what they chose, and what others can actually see.
import { readStoredUser } from '../session/storedSession';
import type { Presence } from '../records';
import { usePresencePreferenceStore } from './presencePreferenceStore';
import { useRealtimeStore } from './realtimeStore';
import type { RealtimeStatus } from './realtimeStore';
import { useServerStore } from './serverStore';

/** Without a hub connection nobody sees the user, whatever they chose. */
export function effectiveOwnPresence(preference: Presence, status: RealtimeStatus): Presence {
  return status === 'disconnected' || status === 'error' ? 'offline' : preference;
}

/** The presence the user dock, member lists and profile views show for the signed-in user. */
export function useEffectiveOwnPresence(): Presence {
  const preference = usePresencePreferenceStore((state) => state.preference);
  const status = useRealtimeStore((state) => state.status);
  return effectiveOwnPresence(preference, status);
}

export function currentEffectiveOwnPresence(): Presence {
  return effectiveOwnPresence(
    usePresencePreferenceStore.getState().preference,
    useRealtimeStore.getState().status,
  );
}

/** Sets the signed-in user's status in every server's member lists; nothing when nobody is stored. */
export function setOwnMemberStatus(presence: Presence): void {
  const user = readStoredUser();
  if (!user || user.id === '') return;
  useServerStore.getState().updateMemberStatus(user.id, presence);
}
