/// <reference types="vite/client" />

/** The chat service's origin, fixed at build time from scripts/config.env. */
declare const __PARLUNE_SERVICE_ORIGIN__: string;
/** The browser page calls that origin too, instead of the service that served it. */
declare const __PARLUNE_BROWSER_USES_SERVICE_ORIGIN__: boolean;
/** "development" or "production", fixed at build time from scripts/config.env. */
declare const __PARLUNE_PROFILE__: 'development' | 'production';
/** The client's version, fixed at build time from package.json. */
declare const __PARLUNE_VERSION__: string;
