/** What a "parlune:" link asks for: a handed-over sign-in, an invite, or both. */
export interface DeepLinkTarget {
  handoffCode: string | null;
  inviteCode: string | null;
}

function code(value: string | null): string | null {
  const trimmed = value?.trim() ?? '';
  return trimmed === '' ? null : trimmed;
}

// Split by hand rather than with URL: older Chromium builds (the desktop webview among them) parse
// custom schemes with an empty host and the whole rest as the path.
const LINK = /^parlune:\/\/([^/?#]*)([^?#]*)(?:\?([^#]*))?/i;

/**
 * Reads one link: `parlune://auth?code=…&invite=…` or `parlune://invite/<code>`. Anything else,
 * or a link that carries no code at all, yields null.
 */
export function parseDeepLink(text: string): DeepLinkTarget | null {
  const match = LINK.exec(text.trim());
  if (!match) return null;
  const host = (match[1] ?? '').toLowerCase();
  const query = new URLSearchParams(match[3] ?? '');
  let target: DeepLinkTarget;
  if (host === 'auth') {
    target = { handoffCode: code(query.get('code')), inviteCode: code(query.get('invite')) };
  } else if (host === 'invite') {
    target = {
      handoffCode: null,
      inviteCode: code(safeDecode((match[2] ?? '').replace(/^\/+/, ''))),
    };
  } else {
    return null;
  }
  return target.handoffCode || target.inviteCode ? target : null;
}

function safeDecode(value: string): string {
  try {
    return decodeURIComponent(value);
  } catch {
    return value;
  }
}

/** The first link of a list that yields a code; the operating system may send several at once. */
export function firstDeepLinkTarget(urls: readonly string[]): DeepLinkTarget | null {
  for (const url of urls) {
    const target = parseDeepLink(url);
    if (target) return target;
  }
  return null;
}

/** The same two values as query parameters of the page's own address (browser sign-in handoff). */
export function pageAddressTarget(search: string): DeepLinkTarget {
  const params = new URLSearchParams(search);
  return { handoffCode: code(params.get('code')), inviteCode: code(params.get('invite')) };
}
