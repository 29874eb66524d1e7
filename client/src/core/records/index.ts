// The records the service sends, as the client reads them. Ids are strings, times ISO-8601 strings.
export * from './contact';
export * from './message';
export * from './notification';
export * from './permissions';
export * from './presence';
export * from './server';
export * from './social';
export * from './toast';
export * from './typing';
export * from './user';
export * from './voice';
export * from './voiceMedia';
