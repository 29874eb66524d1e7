/// <reference types="vite/client" />

/** The chat service's origin, fixed at build time from scripts/config.env. */
declare const __PARLUNE_SERVICE_ORIGIN__: string;
/** "development" or "production", fixed at build time from scripts/config.env. */
declare const __PARLUNE_PROFILE__: 'development' | 'production';
/** The client's version, fixed at build time from package.json. */
declare const __PARLUNE_VERSION__: string;
