// Every event the service pushes, each to its handler. Handlers never throw into the connection:
// a failure (a reload that did not work, an unreadable payload) is written to the console.
import type { HubLink } from '../hubLink';
import { conversationEvents } from './conversationEvents';
import { messageEvents } from './messageEvents';
import { notificationEvents } from './notificationEvents';
import { isJsonObject } from './payload';
import type { HubEventHandler } from './payload';
import { presenceEvents } from './presenceEvents';
import { serverEvents } from './serverEvents';
import { socialEvents } from './socialEvents';
import { typingEvents } from './typingEvents';
import { voiceEvents } from './voiceEvents';

export const hubEventHandlers: Readonly<Record<string, HubEventHandler>> = {
  ...messageEvents,
  ...typingEvents,
  ...presenceEvents,
  ...socialEvents,
  ...serverEvents,
  ...voiceEvents,
  ...notificationEvents,
  ...conversationEvents,
};

function report(eventName: string, error: unknown): void {
  console.warn(`[signalr] ${eventName} handling failed`, error);
}

/** Runs one event's handler; PlatformAccessRevoked alone carries no payload. */
export function dispatchHubEvent(eventName: string, payload: unknown): void {
  const handle = hubEventHandlers[eventName];
  if (!handle) return;
  try {
    const result = handle(isJsonObject(payload) ? payload : {});
    if (result instanceof Promise)
      result.catch((error: unknown) => {
        report(eventName, error);
      });
  } catch (error) {
    report(eventName, error);
  }
}

export function attachEventHandlers(link: HubLink): void {
  for (const eventName of Object.keys(hubEventHandlers))
    link.on(eventName, (payload) => {
      dispatchHubEvent(eventName, payload);
    });
}
