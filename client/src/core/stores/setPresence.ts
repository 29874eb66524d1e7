// The user's own presence choice (user dock, tray). Kept and shown locally even when the service
// refuses it; the error toast is the only sign.
import { userApi } from '../api/userApi';
import type { Presence } from '../records';
import { describeError } from '../session/describeError';
import { useAuthStore } from './authStore';
import { currentEffectiveOwnPresence, setOwnMemberStatus } from './ownPresence';
import { usePresencePreferenceStore } from './presencePreferenceStore';
import { useToastStore } from './toastStore';

export async function setPresence(presence: Presence): Promise<void> {
  usePresencePreferenceStore.getState().setPreference(presence);
  const auth = useAuthStore.getState();
  if (!auth.user) return;
  const effective = currentEffectiveOwnPresence();
  auth.updateUser({ status: effective });
  setOwnMemberStatus(effective);
  try {
    await userApi.updateMe({ status: effective });
  } catch (error) {
    useToastStore.getState().error(describeError(error, 'presence.error.updateFailed'));
  }
}
