// The hub connection as the rest of the module uses it. The SignalR client fits it as it is; unit
// tests put a scripted stand-in in its place.
import { HubConnectionBuilder, HubConnectionState, LogLevel } from '@microsoft/signalr';
import { hubUrl } from '../api/config';
import { getValidAccessToken } from '../session/accessToken';
import { HUB_RECONNECT_DELAYS_MS, HUB_TOKEN_MARGIN_SECONDS } from './hubSession';

export { HubConnectionState };

export interface HubLink {
  readonly state: HubConnectionState;
  start(): Promise<void>;
  stop(): Promise<void>;
  invoke(methodName: string, ...args: unknown[]): Promise<unknown>;
  on(eventName: string, handler: (payload: unknown) => void): void;
  onreconnecting(callback: (error?: Error) => void): void;
  onreconnected(callback: (connectionId?: string) => void): void;
  onclose(callback: (error?: Error) => void): void;
}

function buildSignalRLink(): HubLink {
  return new HubConnectionBuilder()
    .withUrl(hubUrl(), {
      accessTokenFactory: async () =>
        (await getValidAccessToken({ minValiditySeconds: HUB_TOKEN_MARGIN_SECONDS })) ?? '',
    })
    .withAutomaticReconnect([...HUB_RECONNECT_DELAYS_MS])
    .configureLogging(LogLevel.Warning)
    .build();
}

let buildLink: () => HubLink = buildSignalRLink;

export function createHubLink(): HubLink {
  return buildLink();
}

/** Replaces how connections are built (unit tests); returns the function that puts SignalR back. */
export function replaceHubLinkFactory(factory: () => HubLink): () => void {
  buildLink = factory;
  return () => {
    buildLink = buildSignalRLink;
  };
}
