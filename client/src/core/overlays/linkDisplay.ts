import type { PendingLink } from '../host';

/** The host a confirmation shows: without a leading "www." label, whatever its case. */
export function displayHost(link: PendingLink): string | null {
  if (link.host !== null) return link.host.replace(/^www\./i, '') || null;
  try {
    return new URL(link.url).hostname.replace(/^www\./i, '') || null;
  } catch {
    return null;
  }
}
