// A stand-in for the object the desktop host injects, for unit tests: it records every request,
// answers or fails as told, and can emit events and callback-channel messages.
import type { ParluneBridge } from './bridge';

type Responder = (args: Record<string, unknown> | undefined) => unknown;

export interface RecordedCall {
  name: string;
  args: Record<string, unknown> | undefined;
}

export interface FakeBridge extends ParluneBridge {
  readonly calls: RecordedCall[];
  readonly unregisteredCallbacks: number[];
  readonly unsubscribed: string[];
  /** Answer requests of this name with a value (or what a function returns for the arguments). */
  respond(name: string, answer: unknown): void;
  /** Fail requests of this name with this failure value. */
  fail(name: string, failure: unknown): void;
  /** Deliver an event to every listener of that name; returns how many got it. */
  emit(event: string, payload: unknown): number;
  /** Send a message into a callback channel. */
  send(channel: number, message: unknown): void;
  listenerCount(event: string): number;
}

export function createFakeBridge(label = 'main'): FakeBridge {
  const answers = new Map<string, { ok: boolean; value: unknown }>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const callbacks = new Map<number, (message: unknown) => void>();
  const calls: RecordedCall[] = [];
  const unregisteredCallbacks: number[] = [];
  const unsubscribed: string[] = [];
  let nextCallback = 1;

  return {
    label,
    calls,
    unregisteredCallbacks,
    unsubscribed,
    invoke(name, args) {
      calls.push({ name, args });
      const answer = answers.get(name);
      if (!answer) return Promise.resolve(null);
      const value =
        typeof answer.value === 'function' ? (answer.value as Responder)(args) : answer.value;
      return answer.ok ? Promise.resolve(value) : Promise.reject(value as Error);
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return Promise.resolve(() => {
        set.delete(handler);
        unsubscribed.push(event);
      });
    },
    transformCallback(fn) {
      const id = nextCallback++;
      callbacks.set(id, fn);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
      unregisteredCallbacks.push(id);
    },
    respond(name, answer) {
      answers.set(name, { ok: true, value: answer });
    },
    fail(name, failure) {
      answers.set(name, { ok: false, value: failure });
    },
    emit(event, payload) {
      const set = listeners.get(event);
      set?.forEach((handler) => handler(payload));
      return set?.size ?? 0;
    },
    send(channel, message) {
      const fn = callbacks.get(channel);
      if (!fn) throw new Error(`no callback channel ${channel}`);
      fn(message);
    },
    listenerCount(event) {
      return listeners.get(event)?.size ?? 0;
    },
  };
}

/** Puts the desktop globals into the test page, as the host does before any script runs. */
export function installDesktopHost(options: { desktopFlag?: boolean; label?: string } = {}) {
  const bridge = createFakeBridge(options.label);
  window.__PARLUNE_BRIDGE__ = bridge;
  window.__PARLUNE_DESKTOP__ = options.desktopFlag ?? true;
  return bridge;
}

/** A plain browser page: neither global. */
export function removeDesktopHost(): void {
  delete window.__PARLUNE_BRIDGE__;
  delete window.__PARLUNE_DESKTOP__;
}

/** Lets pending promise callbacks run. */
export async function flushPromises(): Promise<void> {
  for (let i = 0; i < 5; i++) await Promise.resolve();
}
