// Controls and states of the host window the page lives in. Every request carries the window's label.
// In a browser there is no such window: controls do nothing and states are read from the page.
import { hasHostBridge, hostWindowLabel, invokeHost, listenHost, noopUnsubscribe } from './bridge';
import { expectBoolean, parseWindowSize } from './payloads';
import type { Unsubscribe, WindowSize } from './types';

type WindowAction =
  | 'window.minimize'
  | 'window.toggleMaximize'
  | 'window.close'
  | 'window.startDragging'
  | 'window.show'
  | 'window.unminimize'
  | 'window.setFocus';

type WindowQuery =
  'window.isFocused' | 'window.isVisible' | 'window.isMinimized' | 'window.isMaximized';

async function windowAction(
  name: WindowAction | 'window.requestUserAttention',
  extra?: Record<string, unknown>,
): Promise<void> {
  if (!hasHostBridge()) return;
  await invokeHost(name, { label: hostWindowLabel(), ...extra });
}

async function windowQuery(name: WindowQuery, fallback: () => boolean): Promise<boolean> {
  if (!hasHostBridge()) return fallback();
  return expectBoolean(await invokeHost(name, { label: hostWindowLabel() }), name);
}

export const minimizeWindow = (): Promise<void> => windowAction('window.minimize');
export const toggleMaximizeWindow = (): Promise<void> => windowAction('window.toggleMaximize');
/** A close request; the host hides the window instead of destroying it. */
export const closeWindow = (): Promise<void> => windowAction('window.close');
/** The window follows the pointer until the mouse button is released. */
export const startWindowDragging = (): Promise<void> => windowAction('window.startDragging');
export const showWindow = (): Promise<void> => windowAction('window.show');
export const unminimizeWindow = (): Promise<void> => windowAction('window.unminimize');
export const setWindowFocus = (): Promise<void> => windowAction('window.setFocus');
/** Asks the operating system to draw the user's attention once (informational kind). */
export const requestWindowAttention = (): Promise<void> =>
  windowAction('window.requestUserAttention', { value: { type: 'Informational' } });

export const isWindowFocused = (): Promise<boolean> =>
  windowQuery('window.isFocused', () => document.hasFocus());
export const isWindowVisible = (): Promise<boolean> =>
  windowQuery('window.isVisible', () => document.visibilityState === 'visible');
export const isWindowMinimized = (): Promise<boolean> =>
  windowQuery('window.isMinimized', () => false);
export const isWindowMaximized = (): Promise<boolean> =>
  windowQuery('window.isMaximized', () => false);

/** Delivered on every focus change of the host window. */
export async function onWindowFocusChanged(
  handler: (focused: boolean) => void,
): Promise<Unsubscribe> {
  if (!hasHostBridge()) return noopUnsubscribe;
  return listenHost('window.focusChanged', (payload) => {
    if (typeof payload === 'boolean') handler(payload);
  });
}

/** Delivered on every size change of the host window. */
export async function onWindowResized(handler: (size: WindowSize) => void): Promise<Unsubscribe> {
  if (!hasHostBridge()) return noopUnsubscribe;
  return listenHost('window.resized', (payload) => {
    const size = parseWindowSize(payload);
    if (size) handler(size);
  });
}
