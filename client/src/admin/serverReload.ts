// After an administrative change the whole server snapshot is loaded again rather than patched.
import { refreshServerStructure } from '../core/stores/serverBundleLoad';

/** Reloads the server's snapshot; a failed reload keeps what is shown and is only logged. */
export async function reloadServerSnapshot(serverId: string): Promise<void> {
  try {
    await refreshServerStructure(serverId);
  } catch (error) {
    console.warn('[admin] server snapshot reload failed', error);
  }
}
