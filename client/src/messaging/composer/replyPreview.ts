// The one-line preview of the message being answered, shown in the composer's reply bar.
import type { Message } from '../../core/records';
import type { MentionLabelOf } from './draftEditor';
import { decodeContent } from './draftEditor';

export const REPLY_PREVIEW_LENGTH = 80;

export type ReplyPreview =
  { kind: 'deleted' } | { kind: 'text'; text: string } | { kind: 'files'; count: number };

/** Text with tokens read as "@label"; else the one file's name, or how many files; cut to 80. */
export function replyPreview(
  message: Pick<Message, 'content' | 'isDeleted' | 'attachments'>,
  labelOf: MentionLabelOf,
): ReplyPreview {
  if (message.isDeleted) return { kind: 'deleted' };
  const text = decodeContent(message.content, labelOf).text.replace(/\s+/g, ' ').trim();
  const [first] = message.attachments;
  const shown =
    text !== '' ? text : message.attachments.length === 1 && first ? first.fileName : '';
  if (shown === '' && message.attachments.length > 1)
    return { kind: 'files', count: message.attachments.length };
  // Whole characters, so an emoji is never halved.
  return { kind: 'text', text: Array.from(shown).slice(0, REPLY_PREVIEW_LENGTH).join('') };
}
