// Answers the service may send in more than one shape.
import { describe, expect, it } from 'vitest';
import { readPins, readSearchPage } from './messageAnswers';
import { readVoiceAdmission } from './voiceAdmission';

const m1 = { id: 'm1', content: 'a' };
const m2 = { id: 'm2', content: 'b' };

describe('readSearchPage', () => {
  it.each([
    ['messages with beforeMessageId', { messages: [m1, m2], beforeMessageId: 'm2' }, 'm2'],
    ['a plain list', [m1, m2], null],
    ['results with nextCursor', { results: [m1, m2], nextCursor: 'c9' }, 'c9'],
    ['items with cursor', { items: [m1, m2], cursor: 'c8' }, 'c8'],
  ])('reads %s', (_case, data, cursor) => {
    const page = readSearchPage(data);
    expect(page.hits.map((hit) => hit.message.id)).toEqual(['m1', 'm2']);
    expect(page.nextCursor).toBe(cursor);
  });

  it('keeps non-blank excerpts and drops items without a usable message', () => {
    const page = readSearchPage({
      results: [
        { message: m1, excerpt: 'found here' },
        { message: m2, excerpt: '   ' },
        { message: { content: 'no id' }, excerpt: 'x' },
        'junk',
      ],
    });
    expect(page.hits).toEqual([
      { message: m1, excerpt: 'found here' },
      { message: m2, excerpt: null },
    ]);
  });
});

describe('readPins', () => {
  it.each([[[m1]], [{ messages: [m1] }], [{ items: [m1] }]])('reads %j', (data) => {
    expect(readPins(data)).toEqual([m1]);
  });

  it('reads anything else as no pins', () => {
    expect(readPins({ pins: [m1] })).toEqual([]);
  });
});

describe('readVoiceAdmission', () => {
  const room = { token: 't', url: 'wss://media.example' };

  it.each([
    ['a channel', true, true],
    ['a conversation', false, false],
  ])('fills the rights missing from the answer for %s', (_case, screenDefault, canShareScreen) => {
    expect(readVoiceAdmission(room, screenDefault)).toEqual({
      ...room,
      participants: [],
      canPublishMicrophone: true,
      canShareScreen,
    });
  });

  it('keeps the rights the answer states', () => {
    const answer = { ...room, canPublishMicrophone: false, canShareScreen: true };
    expect(readVoiceAdmission(answer, false)).toMatchObject({
      canPublishMicrophone: false,
      canShareScreen: true,
    });
  });

  it('refuses an answer without a room address', () => {
    expect(() => readVoiceAdmission({ token: 't' }, true)).toThrow('no room address');
  });
});
