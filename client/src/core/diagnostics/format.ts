/** The text shown for a failure: the host's error text as it came, or an Error's message. */
export function describeFailure(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  try {
    const text = JSON.stringify(failure) as string | undefined;
    return text ?? String(failure);
  } catch {
    return String(failure);
  }
}

/** The JSON text shown for an answer; `undefined` reads as null. */
export function toJson(value: unknown): string {
  return JSON.stringify(value ?? null);
}

export function clockTime(date: Date): string {
  return date.toLocaleTimeString('en-GB', { hour12: false });
}
