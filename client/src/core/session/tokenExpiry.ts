// The only thing the client reads from an access token is its `exp` claim, to refresh it in time. The
// signature is the service's business; a token that cannot be read is used until the service says no.

function decodeBase64Url(part: string): string | null {
  if (!/^[A-Za-z0-9_-]*$/.test(part)) return null;
  const base64 = part.replace(/-/g, '+').replace(/_/g, '/');
  const padded = base64.padEnd(Math.ceil(base64.length / 4) * 4, '=');
  try {
    const binary = atob(padded);
    const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

/** The `exp` claim (seconds since the Unix epoch), or null when the token has none that can be read. */
export function readTokenExpiry(token: string): number | null {
  const parts = token.split('.');
  if (parts.length !== 3) return null;
  const payload = decodeBase64Url(parts[1] ?? '');
  if (payload === null) return null;
  let claims: unknown;
  try {
    claims = JSON.parse(payload);
  } catch {
    return null;
  }
  if (typeof claims !== 'object' || claims === null) return null;
  const exp = (claims as Record<string, unknown>).exp;
  return typeof exp === 'number' && Number.isFinite(exp) ? exp : null;
}

/** Whether the token runs out within `marginSeconds`; an unreadable token never counts as expiring. */
export function isTokenExpiring(
  token: string,
  marginSeconds: number,
  nowSeconds: number = Date.now() / 1000,
): boolean {
  const exp = readTokenExpiry(token);
  return exp !== null && exp - nowSeconds <= marginSeconds;
}
