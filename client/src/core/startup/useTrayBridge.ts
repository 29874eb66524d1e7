// The tray mirrors who is signed in and the chosen presence, and passes the user's choices back.
import { useEffect } from 'react';
import { isDesktopFlag, onTrayAction, syncTrayMenuState } from '../host';
import { useAuthStore } from '../stores/authStore';
import { usePresencePreferenceStore } from '../stores/presencePreferenceStore';
import { dispatchTrayAction } from './trayActions';
import { useSubscription } from './useSubscription';

const subscribeTrayActions = () => onTrayAction(dispatchTrayAction);
const reportSubscriptionFailure = (error: unknown) => {
  console.warn('[app] tray action subscription failed', error);
};

export function useTrayBridge(): void {
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  const presence = usePresencePreferenceStore((state) => state.preference);

  useEffect(() => {
    if (!isDesktopFlag()) return;
    syncTrayMenuState(signedIn, presence).catch((error: unknown) => {
      console.warn('[app] tray menu sync failed', error);
    });
  }, [signedIn, presence]);

  useSubscription(subscribeTrayActions, reportSubscriptionFailure);
}
