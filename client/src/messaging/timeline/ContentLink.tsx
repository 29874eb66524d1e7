import type { MouseEvent } from 'react';
import { useExternalLinkStore } from '../../core/stores/externalLinkStore';

/**
 * A web address in a message. It keeps a real address (for the context menu's copy) but never
 * navigates by itself: every activation, middle click included, asks for confirmation first.
 */
export function ContentLink({ url }: { url: string }) {
  const requestLinkOpen = useExternalLinkStore((state) => state.requestLinkOpen);
  const confirm = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    requestLinkOpen(url);
  };
  return (
    <a
      className="message-link"
      href={url}
      rel="noopener noreferrer"
      onClick={confirm}
      onAuxClick={(event) => {
        if (event.button === 1) confirm(event);
      }}
    >
      {url}
    </a>
  );
}
