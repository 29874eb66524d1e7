// What the session must be able to ask of parts that are built on top of it (the hub, the voice
// engine). They register here when they load, so the session code never imports them.
export interface SessionHooks {
  /** Disconnect and connect the hub again with the fresh token, keeping its groups. */
  restartRealtime: () => Promise<void>;
  /** Disconnect the hub and forget its groups. */
  stopRealtime: () => Promise<void>;
  /** Leave any voice room before the session ends. */
  leaveVoice: () => Promise<void>;
  /** Reset every store that holds the signed-in user's data. */
  resetSignedInStores: () => void;
}

const idle = () => Promise.resolve();

export const sessionHooks: SessionHooks = {
  restartRealtime: idle,
  stopRealtime: idle,
  leaveVoice: idle,
  resetSignedInStores: () => undefined,
};

export function bindSessionHooks(hooks: Partial<SessionHooks>): void {
  Object.assign(sessionHooks, hooks);
}
