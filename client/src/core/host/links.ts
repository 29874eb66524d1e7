import { hasHostBridge, invokeHost } from './bridge';

export const LINK_SCHEME_REFUSED = 'Yalnızca http veya https bağlantıları açılabilir.';

/** A link waiting for the user's confirmation before it leaves the application. */
export interface PendingLink {
  url: string;
  title: string | null;
  host: string | null;
}

function parseAbsolute(address: string): URL | null {
  try {
    return new URL(address);
  } catch {
    return null;
  }
}

/** An address is openable when it parses as an absolute http or https URL. */
export function isOpenableUrl(address: string): boolean {
  const parsed = parseAbsolute(address);
  return parsed !== null && (parsed.protocol === 'http:' || parsed.protocol === 'https:');
}

/**
 * What a link request puts up for confirmation, or null when the address is not openable (such
 * requests are ignored). The URL stays as given; only the shown host loses a leading "www.".
 */
export function describeExternalLink(address: string, title?: string | null): PendingLink | null {
  const parsed = parseAbsolute(address);
  if (!parsed || (parsed.protocol !== 'http:' && parsed.protocol !== 'https:')) return null;
  const trimmedTitle = title?.trim() ?? '';
  return {
    url: address,
    title: trimmedTitle === '' ? null : trimmedTitle,
    host: parsed.hostname.replace(/^www\./i, ''),
  };
}

/**
 * Opens a confirmed link outside the application: the host hands it to the default browser; a
 * browser page opens a new tab without opener or referrer. Rejects when it could not be handed over.
 */
export async function openExternalUrl(address: string): Promise<void> {
  if (!isOpenableUrl(address)) throw new Error(LINK_SCHEME_REFUSED);
  if (hasHostBridge()) {
    await invokeHost('open_external_url', { url: address });
    return;
  }
  // With noopener the browser never hands the new tab back, so a null answer is the normal case and
  // says nothing about a pop-up blocker; only a throwing open is a failure.
  const opened = window.open(address, '_blank', 'noopener,noreferrer');
  if (opened) opened.opener = null;
}
