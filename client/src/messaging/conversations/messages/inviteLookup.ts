// Invite previews for the cards in conversations, looked up once per code for the page's life. A
// failed lookup is forgotten so that the card can try again when it is shown next.
import { inviteApi } from '../../../core/api/inviteApi';
import type { InvitePreview } from '../../../core/records';

const found = new Map<string, InvitePreview>();
const running = new Map<string, Promise<InvitePreview>>();

/** The preview already looked up, without waiting. */
export function knownInvite(code: string): InvitePreview | undefined {
  return found.get(code);
}

/** One request per code however many cards show it at once. */
export function lookUpInvite(code: string): Promise<InvitePreview> {
  const known = found.get(code);
  if (known) return Promise.resolve(known);
  let lookup = running.get(code);
  if (!lookup) {
    lookup = inviteApi
      .get(code)
      .then((preview) => {
        found.set(code, preview);
        return preview;
      })
      .finally(() => {
        running.delete(code);
      });
    running.set(code, lookup);
  }
  return lookup;
}

/** For tests: every code looked up afresh. */
export function forgetInviteLookups(): void {
  found.clear();
  running.clear();
}
