/** A JSON object (not null, not a list): the first check on anything the service sends. */
export function isJsonObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A JSON list, its items still unchecked. */
export function isJsonArray(value: unknown): value is unknown[] {
  return Array.isArray(value);
}
