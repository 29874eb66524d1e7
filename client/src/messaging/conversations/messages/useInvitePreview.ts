// The preview behind an invite card, with its status as of when it arrived: at once when this page
// already looked the code up. A card shows one code for its whole life (its row keys it by code).
import { useEffect, useState } from 'react';
import type { InvitePreview } from '../../../core/records';
import { knownInvite, lookUpInvite } from './inviteLookup';
import { inviteStatus } from './inviteStatus';
import type { InviteStatus } from './inviteStatus';

export type InvitePreviewState =
  | { state: 'loading' }
  | { state: 'failed' }
  | { state: 'ready'; preview: InvitePreview; status: InviteStatus };

function ready(preview: InvitePreview): InvitePreviewState {
  return { state: 'ready', preview, status: inviteStatus(preview, Date.now()) };
}

export function useInvitePreview(code: string): InvitePreviewState {
  const [lookup, setLookup] = useState<InvitePreviewState>(() => {
    const preview = knownInvite(code);
    return preview ? ready(preview) : { state: 'loading' };
  });

  useEffect(() => {
    if (knownInvite(code)) return undefined;
    let live = true;
    lookUpInvite(code).then(
      (preview) => {
        if (live) setLookup(ready(preview));
      },
      (error: unknown) => {
        console.warn('[app] invite lookup failed', error);
        if (live) setLookup({ state: 'failed' });
      },
    );
    return () => {
      live = false;
    };
  }, [code]);

  return lookup;
}
