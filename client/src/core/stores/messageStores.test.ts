import { beforeEach, describe, expect, it } from 'vitest';
import type { JumpTarget } from '../records';
import { useChannelMessageStore } from './channelMessageStore';
import { useConversationStore } from './conversationStore';
import { aConversationMessage, aMessage, aSummary, ids } from './fixtures.testkit';

beforeEach(() => {
  useChannelMessageStore.getState().reset();
  useConversationStore.getState().reset();
});

const channel = () => useChannelMessageStore.getState();
const conversation = () => useConversationStore.getState();

describe('channel message lists', () => {
  it('appends a message once, whatever the order of the send result and its hub copy', () => {
    channel().setMessages('c1', [aMessage({ id: 'm1' })], true, 'm1');
    channel().appendMessage(aMessage({ id: 'm2', content: 'from the send' }));
    channel().appendMessage(aMessage({ id: 'm2', content: 'from the hub' }));
    expect(ids(channel().messages.c1!)).toEqual(['m1', 'm2']);
    expect(channel().messages.c1![1]!.content).toBe('from the send');
  });

  it('starts a list for a channel without one', () => {
    channel().appendMessage(aMessage({ id: 'm1', channelId: 'c9' }));
    expect(ids(channel().messages.c9!)).toEqual(['m1']);
  });

  const prepends: [string, string[], string[], string[]][] = [
    ['an older page', ['m3', 'm4'], ['m1', 'm2'], ['m1', 'm2', 'm3', 'm4']],
    ['an overlapping page', ['m3', 'm4'], ['m2', 'm3'], ['m2', 'm3', 'm4']],
    ['the same page again', ['m3', 'm4'], ['m3', 'm4'], ['m3', 'm4']],
    ['a page with a repeated id', ['m3'], ['m1', 'm1', 'm2'], ['m1', 'm2', 'm3']],
    ['a page into an empty channel', [], ['m1'], ['m1']],
  ];
  it.each(prepends)('prepends %s keeping one copy of each', (_, existing, page, expected) => {
    channel().setMessages(
      'c1',
      existing.map((id) => aMessage({ id })),
      true,
      existing[0] ?? null,
    );
    channel().prependMessages(
      'c1',
      page.map((id) => aMessage({ id })),
      false,
      page[0] ?? null,
    );
    expect(ids(channel().messages.c1!)).toEqual(expected);
    expect(channel().hasMore.c1).toBe(false);
    expect(channel().oldestId.c1).toBe(page[0] ?? null);
  });

  it('updates, reacts to and deletes by id, ignoring unknown ids', () => {
    channel().setMessages('c1', [aMessage({ id: 'm1' }), aMessage({ id: 'm2' })], false, 'm1');
    channel().updateMessage(aMessage({ id: 'm1', content: 'edited' }));
    channel().updateMessage(aMessage({ id: 'gone', content: 'never shown' }));
    const reaction = {
      key: '👍',
      kind: 'unicode' as const,
      unicodeEmoji: '👍',
      customEmoji: null,
      count: 2,
      reactedByCurrentUser: true,
    };
    channel().setMessageReactions('c1', 'm2', [reaction]);
    channel().deleteMessage('c1', 'm1');
    expect(channel().messages.c1).toEqual([aMessage({ id: 'm2', reactions: [reaction] })]);
  });

  it('patches an author in messages, reply quotes and reply targets of every channel', () => {
    const quote = {
      authorId: 'u1',
      authorDisplayName: 'Ada',
      authorAvatarUrl: null,
      content: 'q',
      isDeleted: false,
    };
    channel().setMessages('c1', [aMessage({ id: 'm1' })], false, 'm1');
    channel().setMessages(
      'c2',
      [aMessage({ id: 'm2', channelId: 'c2', authorId: 'u2', replyTo: quote })],
      false,
      'm2',
    );
    channel().setReplyTarget('c1', aMessage({ id: 'm1' }));
    channel().updateAuthorProfile('u1', {
      authorDisplayName: 'Ada L.',
      authorAvatarUrl: 'a.png',
      authorUsername: 'adal',
    });
    const state = channel();
    expect(state.messages.c1![0]).toMatchObject({
      authorDisplayName: 'Ada L.',
      authorAvatarUrl: 'a.png',
      authorUsername: 'adal',
    });
    expect(state.messages.c2![0]!.authorDisplayName).toBe('Ada');
    expect(state.messages.c2![0]!.replyTo).toEqual({
      ...quote,
      authorDisplayName: 'Ada L.',
      authorAvatarUrl: 'a.png',
    });
    expect(state.replyTargets.c1!.authorDisplayName).toBe('Ada L.');
  });

  it('keeps a pending jump that is already loading, and takes a different one', () => {
    const target: JumpTarget = {
      serverId: 's1',
      channelId: 'c1',
      messageId: 'm1',
      source: 'reply',
    };
    channel().queueJumpTarget(target);
    channel().setHighlightedMessageId('m0');
    const before = channel();
    channel().queueJumpTarget({ ...target });
    expect(channel()).toBe(before);

    channel().queueJumpTarget({ ...target, source: 'notification' });
    expect(channel().pendingJumpTarget?.source).toBe('notification');

    channel().setJumpLoading(false);
    channel().queueJumpTarget({ ...target, source: 'notification' });
    expect(channel().jumpLoading).toBe(true);
  });

  it('leaves the state alone when loading does not change', () => {
    const before = channel();
    channel().setLoading('c1', false);
    channel().setJumpLoading(false);
    expect(channel()).toBe(before);
  });
});

describe('conversations', () => {
  it('keeps conversation messages unique by id and keyed by conversation', () => {
    conversation().appendMessage(aConversationMessage({ id: 'm1' }));
    conversation().appendMessage(aConversationMessage({ id: 'm1' }));
    conversation().prependMessages('dm1', [aConversationMessage({ id: 'm0' })], false, 'm0');
    expect(ids(conversation().messages.dm1!)).toEqual(['m0', 'm1']);
  });

  it('patches a user in members, last messages, messages and reply quotes', () => {
    const member = {
      userId: 'u1',
      username: 'ada',
      displayName: 'Ada',
      avatarUrl: null,
      status: 'online' as const,
      isOwner: false,
    };
    const other = { ...member, userId: 'u2', username: 'mert', displayName: 'Mert' };
    conversation().setConversationSummaries([
      aSummary({
        id: 'dm1',
        members: [member, other],
        lastMessage: aConversationMessage({ id: 'm1' }),
      }),
    ]);
    conversation().setMessages(
      'dm1',
      [
        aConversationMessage({
          id: 'm2',
          authorId: 'u2',
          authorDisplayName: 'Mert',
          replyTo: {
            authorId: 'u1',
            authorDisplayName: 'Ada',
            authorAvatarUrl: null,
            content: 'x',
            isDeleted: false,
          },
        }),
      ],
      false,
      'm2',
    );

    // No user name in the payload: the old one stays.
    conversation().updateUserProfile('u1', {
      authorDisplayName: 'Ada L.',
      authorAvatarUrl: 'a.png',
    });

    const summary = conversation().summaries.dm1!;
    expect(summary.members).toEqual([
      { ...member, displayName: 'Ada L.', avatarUrl: 'a.png' },
      other,
    ]);
    expect(summary.lastMessage).toMatchObject({
      authorDisplayName: 'Ada L.',
      authorUsername: 'ada',
    });
    const reply = conversation().messages.dm1![0]!;
    expect(reply.authorDisplayName).toBe('Mert');
    expect(reply.replyTo).toMatchObject({ authorDisplayName: 'Ada L.', authorAvatarUrl: 'a.png' });
  });

  it('replaces the whole summary map and upserts one summary', () => {
    conversation().setConversationSummaries([aSummary({ id: 'a' }), aSummary({ id: 'b' })]);
    conversation().setConversationSummaries([aSummary({ id: 'c' })]);
    conversation().upsertConversationSummary(aSummary({ id: 'c', name: 'renamed' }));
    conversation().upsertConversationSummary(aSummary({ id: 'd' }));
    expect(Object.keys(conversation().summaries)).toEqual(['c', 'd']);
    expect(conversation().summaries.c!.name).toBe('renamed');
  });
});
