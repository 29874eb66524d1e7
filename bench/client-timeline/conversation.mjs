// The conversation under test: the direct conversation of two friends, the reader and one author,
// who write to each other in turns.
import { register, runSuffix } from './accounts.mjs';

async function befriend(call, reader, friend) {
  await call('POST', '/friends/requests', {
    token: reader.accessToken,
    body: { targetUserId: friend.user.id },
  });
  const overview = await call('GET', '/friends', { token: friend.accessToken });
  const request = overview.incomingRequests.find((entry) => entry.user.userId === reader.user.id);
  if (!request) throw new Error('the friend request did not arrive');
  await call('POST', `/friends/requests/${request.friendshipId}/accept`, {
    token: friend.accessToken,
  });
}

export async function setUpConversation(call) {
  const suffix = runSuffix();
  const reader = await register(call, `talker${suffix}`);
  const friend = await register(call, `friend${suffix}`);
  await befriend(call, reader, friend);
  const conversation = await call('POST', `/conversations/direct/${friend.user.id}`, {
    token: reader.accessToken,
  });
  return {
    label: 'conversation',
    reader,
    authors: [reader, friend],
    pageQuery: { conversation: conversation.id },
    messagesPath: `/conversations/${conversation.id}/messages`,
    messageBody: (content) => ({ content }),
  };
}
