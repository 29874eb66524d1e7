// Every message of the channel or conversation as a plain row, none left out of the page: the
// yardstick the timeline is measured against.
import type { MessageSource } from './benchScopes';
import { BareRow } from './BareRow';
import { useBareMessages } from './useBareMessages';
import { useBareScroll } from './useBareScroll';

export function BareList({ source }: { source: MessageSource }) {
  const { messages, loadOlder } = useBareMessages(source);
  const { scrollerRef, onScroll } = useBareScroll(messages, loadOlder);
  return (
    <div className="bare-list" ref={scrollerRef} onScroll={onScroll}>
      {messages.map((message) => (
        <BareRow key={message.id} message={message} />
      ))}
    </div>
  );
}
