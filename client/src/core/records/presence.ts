// Presence: the four states a user can be seen in, and how an unknown value from the service reads.
export const PRESENCES = ['online', 'idle', 'dnd', 'offline'] as const;

export type Presence = (typeof PRESENCES)[number];

export function isPresence(value: unknown): value is Presence {
  return typeof value === 'string' && (PRESENCES as readonly string[]).includes(value);
}

/** Another user's status from the service: anything unexpected counts as offline. */
export function readPresence(value: unknown): Presence {
  return isPresence(value) ? value : 'offline';
}

/** Order used where lists are sorted by presence. */
export const PRESENCE_RANK: Readonly<Record<Presence, number>> = {
  online: 0,
  idle: 1,
  dnd: 2,
  offline: 3,
};

export const PRESENCE_COLOR: Readonly<Record<Presence, string>> = {
  online: '#7bd3ff',
  idle: '#f6c760',
  dnd: '#ff8f8f',
  offline: '#8e97ab',
};
