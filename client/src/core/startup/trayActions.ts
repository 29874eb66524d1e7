// What the tray menu asks of the client: sign out, or a presence choice.
import type { TrayActionPayload } from '../host';
import { isPresence } from '../records';
import { useAuthStore } from '../stores/authStore';
import { setPresence } from '../stores/setPresence';

export function dispatchTrayAction(action: TrayActionPayload): void {
  if (action.kind === 'logout') {
    void useAuthStore.getState().logout();
  } else if (isPresence(action.presence)) {
    void setPresence(action.presence);
  }
}
