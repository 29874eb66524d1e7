// Where the service lives. The origin is fixed when the client is built; nothing is looked up at run
// time. REST paths hang off the API base, the hub off the origin, invite links off the web origin.
// The one setter exists for tests, which point the client at a service they started themselves.
import { buildInfo } from '../buildInfo';

function withoutTrailingSlash(origin: string): string {
  return origin.replace(/\/+$/, '');
}

let serviceOrigin = withoutTrailingSlash(buildInfo.serviceOrigin);

export function apiBase(): string {
  return `${serviceOrigin}/api`;
}

export function hubUrl(): string {
  return `${serviceOrigin}/hubs/chat`;
}

/** The origin of shareable links (invite links are this + "/{locale}/invite/{code}"). */
export function webOrigin(): string {
  return serviceOrigin;
}

/** The full URL of a REST path, for the few calls that do not go through the API client. */
export function apiUrl(path: string): string {
  return `${apiBase()}${path}`;
}

/** Points every URL above at another service (tests); returns the function that restores it. */
export function pointAtService(origin: string): () => void {
  const previous = serviceOrigin;
  serviceOrigin = withoutTrailingSlash(origin);
  return () => {
    serviceOrigin = previous;
  };
}
