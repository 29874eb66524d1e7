// Small immutable helpers for the id-keyed maps and lists the stores hold: an action builds new maps
// and lists and leaves the old ones untouched for the observers that still hold them. A helper that
// changes nothing returns its input, so an action can tell "no change" by identity.

export type KeyedMap<T> = Record<string, T>;

export function withKey<T>(map: KeyedMap<T>, key: string, value: T): KeyedMap<T> {
  return { ...map, [key]: value };
}

export function withoutKey<T>(map: KeyedMap<T>, key: string): KeyedMap<T> {
  if (!(key in map)) return map;
  const next = { ...map };
  // eslint-disable-next-line @typescript-eslint/no-dynamic-delete -- maps keyed by ids
  delete next[key];
  return next;
}

/** Applies `update` to every value of the map. */
export function mapValues<T>(map: KeyedMap<T>, update: (value: T) => T): KeyedMap<T> {
  let changed = false;
  const next: KeyedMap<T> = {};
  for (const [key, value] of Object.entries(map)) {
    const updated = update(value);
    if (updated !== value) changed = true;
    next[key] = updated;
  }
  return changed ? next : map;
}

/** Maps the items of a list. */
export function mapItems<T>(list: T[], update: (item: T) => T): T[] {
  const next = list.map(update);
  return next.some((item, index) => item !== list[index]) ? next : list;
}

/** Replaces the item with the same key in place, or appends it. */
export function upsertBy<T>(list: T[], item: T, key: (entry: T) => string): T[] {
  const id = key(item);
  const index = list.findIndex((entry) => key(entry) === id);
  if (index === -1) return [...list, item];
  return list.map((entry, at) => (at === index ? item : entry));
}

/** Removes any item with the same key and appends the new one at the end. */
export function moveToEndBy<T>(list: T[], item: T, key: (entry: T) => string): T[] {
  const id = key(item);
  return [...list.filter((entry) => key(entry) !== id), item];
}

/** Removes the items with that key. */
export function removeBy<T>(list: T[], id: string, key: (entry: T) => string): T[] {
  return list.some((entry) => key(entry) === id) ? list.filter((entry) => key(entry) !== id) : list;
}

/** Copies into `target` only the fields of `fields` that are given (undefined means "keep"). */
export function mergeGiven<T extends object>(target: T, fields: Partial<NoInfer<T>>): T {
  let changed = false;
  const next = { ...target };
  for (const [name, value] of Object.entries(fields) as [keyof T, T[keyof T] | undefined][]) {
    if (value === undefined || next[name] === value) continue;
    next[name] = value;
    changed = true;
  }
  return changed ? next : target;
}
