// Where the service lives. The desktop app calls the origin fixed when the client was built; a page
// opened in a browser calls the service that served it, unless the build pinned it to that origin too.
// REST paths hang off the API base, the hub off the origin, invite links off the web origin. The one
// setter exists for tests, which point the client at a service they started themselves.
import { buildInfo } from '../buildInfo';
import { isDesktopFlag } from '../host/bridge';

function withoutTrailingSlash(origin: string): string {
  return origin.replace(/\/+$/, '');
}

export interface OriginChoice {
  buildOrigin: string;
  browserUsesBuildOrigin: boolean;
  desktop: boolean;
  /** `window.location.origin`: "null" or a custom scheme where the page is not served over the web. */
  pageOrigin: string;
}

/** The origin every request goes to. */
export function chooseServiceOrigin(choice: OriginChoice): string {
  const pageIsServed = /^https?:\/\//.test(choice.pageOrigin);
  if (choice.desktop || choice.browserUsesBuildOrigin || !pageIsServed) return choice.buildOrigin;
  return choice.pageOrigin;
}

let testOrigin: string | null = null;

export function serviceOrigin(): string {
  if (testOrigin !== null) return testOrigin;
  return withoutTrailingSlash(
    chooseServiceOrigin({
      buildOrigin: buildInfo.serviceOrigin,
      browserUsesBuildOrigin: buildInfo.browserUsesServiceOrigin,
      desktop: isDesktopFlag(),
      pageOrigin: window.location.origin,
    }),
  );
}

export function apiBase(): string {
  return `${serviceOrigin()}/api`;
}

export function hubUrl(): string {
  return `${serviceOrigin()}/hubs/chat`;
}

/** The origin of shareable links (invite links are this + "/{locale}/invite/{code}"). */
export function webOrigin(): string {
  return serviceOrigin();
}

/** The full URL of a REST path, for the few calls that do not go through the API client. */
export function apiUrl(path: string): string {
  return `${apiBase()}${path}`;
}

/** Points every URL above at another service (tests); returns the function that restores it. */
export function pointAtService(origin: string): () => void {
  const previous = testOrigin;
  testOrigin = withoutTrailingSlash(origin);
  return () => {
    testOrigin = previous;
  };
}
