// Whenever the hub (re)connects, the service hears the stored presence choice again: it marks the
// user offline while no connection is held.
import { apiUrl } from '../api/config';
import { authorizedFetch } from '../session/authorizedFetch';
import { setOwnMemberStatus } from '../stores/ownPresence';
import { usePresencePreferenceStore } from '../stores/presencePreferenceStore';

export async function announcePresence(): Promise<void> {
  const preference = usePresencePreferenceStore.getState().preference;
  try {
    // No hub restart from here: this runs inside a start, which would only wait for itself.
    await authorizedFetch(
      apiUrl('/users/me'),
      {
        method: 'PATCH',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ status: preference }),
      },
      { restartRealtimeOnRefresh: false },
    );
  } catch (error) {
    console.warn('[signalr] presence announcement failed', error);
  }
  setOwnMemberStatus(preference);
}
