// Values fixed when the client is built (see vite.config.ts); nothing is read at run time.
export const buildInfo = {
  serviceOrigin: __PARLUNE_SERVICE_ORIGIN__,
  browserUsesServiceOrigin: __PARLUNE_BROWSER_USES_SERVICE_ORIGIN__,
  profile: __PARLUNE_PROFILE__,
  version: __PARLUNE_VERSION__,
} as const;
