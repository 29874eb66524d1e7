import { closeCallbackChannel, invokeHost, isDesktopFlag, openCallbackChannel } from './bridge';
import { expectBoolean, parseGlobalShortcutEvent } from './payloads';
import type { GlobalShortcutEvent } from './types';

export const GLOBAL_SHORTCUT_DESKTOP_ONLY =
  'Global shortcuts are only available in the desktop runtime.';

/** Whether system-wide shortcuts can be registered here (desktop only). */
export function isGlobalShortcutSupported(): boolean {
  return isDesktopFlag();
}

/**
 * Takes a system-wide key combination (accelerator syntax, e.g. "CommandOrControl+Shift+M"). Every
 * press and release reaches the handler. Resolves with a function that gives the combination back
 * and closes the channel; rejects with the host's failure when the combination cannot be taken.
 */
export async function registerGlobalShortcut(
  accelerator: string,
  handler: (event: GlobalShortcutEvent) => void,
): Promise<() => Promise<void>> {
  if (!isDesktopFlag()) throw new Error(GLOBAL_SHORTCUT_DESKTOP_ONLY);
  const channel = openCallbackChannel((message) => {
    const event = parseGlobalShortcutEvent(message);
    if (event) handler(event);
  });
  try {
    await invokeHost('globalShortcut.register', { shortcuts: [accelerator], handler: channel });
  } catch (failure) {
    closeCallbackChannel(channel);
    throw failure;
  }
  let released = false;
  return async () => {
    if (released) return;
    released = true;
    try {
      await invokeHost('globalShortcut.unregister', { shortcuts: [accelerator] });
    } finally {
      closeCallbackChannel(channel);
    }
  };
}

/** Gives combinations back by name (their channels stay until their unregister function runs). */
export async function unregisterGlobalShortcut(accelerators: string | string[]): Promise<void> {
  if (!isDesktopFlag()) return;
  const shortcuts = typeof accelerators === 'string' ? [accelerators] : accelerators;
  await invokeHost('globalShortcut.unregister', { shortcuts });
}

export async function isGlobalShortcutRegistered(accelerator: string): Promise<boolean> {
  if (!isDesktopFlag()) return false;
  return expectBoolean(
    await invokeHost('globalShortcut.isRegistered', { shortcut: accelerator }),
    'globalShortcut.isRegistered',
  );
}
