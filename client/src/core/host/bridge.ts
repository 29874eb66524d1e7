// The one module that reads the globals the desktop host injects before any page script runs. Every
// other module reaches the host through the typed wrappers of this folder.
import type { HostEvent, HostRequest, Unsubscribe } from './types';

/** The object the host places in the page (see host/src/bridge). */
export interface ParluneBridge {
  readonly label: string;
  invoke(name: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  transformCallback(fn: (message: unknown) => void): number;
  unregisterCallback(id: number): void;
}

declare global {
  interface Window {
    __PARLUNE_DESKTOP__?: boolean;
    __PARLUNE_BRIDGE__?: ParluneBridge;
  }
}

function pageWindow(): Window | undefined {
  return typeof window === 'undefined' ? undefined : window;
}

/** The injected bridge when it has the expected shape; a page script could have put anything there. */
function readBridge(): ParluneBridge | null {
  const candidate: unknown = pageWindow()?.__PARLUNE_BRIDGE__;
  if (typeof candidate !== 'object' || candidate === null) return null;
  const { invoke, listen } = candidate as Record<string, unknown>;
  return typeof invoke === 'function' && typeof listen === 'function'
    ? (candidate as ParluneBridge)
    : null;
}

/** The desktop flag: used by the tray, update, launch-at-login, deep-link and shortcut wrappers. */
export function isDesktopFlag(): boolean {
  return pageWindow()?.__PARLUNE_DESKTOP__ === true;
}

/** Whether the bridge object is present: used by notifications, transfers, links, the title bar. */
export function hasHostBridge(): boolean {
  return readBridge() !== null;
}

/** Thrown when a desktop request is made while the page has no bridge. */
export class HostUnavailableError extends Error {
  constructor(what: string) {
    super(`The desktop host bridge is not available (${what}).`);
    this.name = 'HostUnavailableError';
  }
}

function requireBridge(what: string): ParluneBridge {
  const bridge = readBridge();
  if (!bridge) throw new HostUnavailableError(what);
  return bridge;
}

/** The label of the window this page lives in ("main"). */
export function hostWindowLabel(): string {
  return requireBridge('window label').label;
}

/**
 * Sends one request. Resolves with the host's JSON answer; rejects with the failure value exactly as
 * the host gave it (for the six commands, their error text).
 */
export async function invokeHost(
  name: HostRequest,
  args?: Record<string, unknown>,
): Promise<unknown> {
  const bridge = requireBridge(name);
  return args === undefined ? bridge.invoke(name) : bridge.invoke(name, args);
}

/** Subscribes to a host event; resolves with the unsubscribe function. */
export async function listenHost(
  event: HostEvent,
  handler: (payload: unknown) => void,
): Promise<Unsubscribe> {
  return requireBridge(event).listen(event, handler);
}

/** Registers a callback channel; returns its identifier for a request to carry. */
export function openCallbackChannel(fn: (message: unknown) => void): number {
  return requireBridge('callback channel').transformCallback(fn);
}

export function closeCallbackChannel(id: number): void {
  requireBridge('callback channel').unregisterCallback(id);
}

/** The unsubscribe function that browser-mode subscriptions resolve with. */
export const noopUnsubscribe: Unsubscribe = () => {
  // Nothing was subscribed, so there is nothing to undo.
};
