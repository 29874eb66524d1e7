// One message of the bare list: author, time and content in a plain div.
import { memo } from 'react';
import { formatTime } from '../src/core/i18n';
import type { MessageBase } from '../src/core/records';

export const BareRow = memo(function BareRow({ message }: { message: MessageBase }) {
  return (
    <div className="bare-row" data-message-id={message.id}>
      <strong>{message.authorDisplayName}</strong> <time>{formatTime(message.createdAt)}</time>
      <div>{message.content}</div>
    </div>
  );
});
