import { describe, expect, it } from 'vitest';
import type { MessageAttachment } from '../../core/records';
import { replyPreview } from './replyPreview';
import { typingText } from './typingText';

const ADA = '00000000-0000-4000-8000-00000000000a';

function files(...names: string[]): MessageAttachment[] {
  return names.map((fileName, index) => ({
    id: String(index),
    fileName,
    contentType: 'text/plain',
    sizeBytes: 1,
    isImage: false,
    url: '',
  }));
}

describe('reply preview', () => {
  const labelOf = () => 'Ada';
  it.each([
    ['deleted', { content: 'x', isDeleted: true, attachments: [] }, { kind: 'deleted' }],
    [
      'tokens read as labels, white space collapsed',
      { content: ` hi\n\n<@${ADA}>  there `, isDeleted: false, attachments: files('a.png') },
      { kind: 'text', text: 'hi @Ada there' },
    ],
    [
      'one file',
      { content: ' ', isDeleted: false, attachments: files('a.png') },
      { kind: 'text', text: 'a.png' },
    ],
    [
      'several files',
      { content: '', isDeleted: false, attachments: files('a', 'b', 'c') },
      { kind: 'files', count: 3 },
    ],
    ['nothing', { content: '', isDeleted: false, attachments: [] }, { kind: 'text', text: '' }],
    [
      'cut to 80 whole characters',
      { content: `${'a'.repeat(79)}😀😀`, isDeleted: false, attachments: [] },
      { kind: 'text', text: `${'a'.repeat(79)}😀` },
    ],
  ])('%s', (_case, message, expected) => {
    expect(replyPreview(message, labelOf)).toEqual(expected);
  });
});

describe('typing text', () => {
  it.each([
    [[], null],
    [['Ada'], { key: 'typing.one', values: { name: 'Ada' } }],
    [['Ada', 'Deniz'], { key: 'typing.two', values: { first: 'Ada', second: 'Deniz' } }],
    [['Ada', 'Deniz', 'Sam'], { key: 'typing.many', values: { count: 3 } }],
  ])('%j', (names, expected) => {
    expect(typingText(names)).toEqual(expected);
  });
});
