// The channel under test: a reader who owns the server and two more authors who join it, so the
// history mixes authors.
import { register, runSuffix } from './accounts.mjs';

export async function setUpChannel(call) {
  const suffix = runSuffix();
  const reader = await register(call, `reader${suffix}`);
  const authors = [reader];
  const server = await call('POST', '/servers', {
    token: reader.accessToken,
    body: { name: 'Timeline benchmark' },
  });
  const invite = await call('POST', `/servers/${server.id}/invites`, {
    token: reader.accessToken,
    body: { expiresInHours: null, isUnlimited: true },
  });
  for (const name of ['ada', 'lin']) {
    const author = await register(call, `${name}${suffix}`);
    await call('POST', `/invites/${invite.code}/join`, { token: author.accessToken });
    authors.push(author);
  }
  const channels = await call('GET', `/servers/${server.id}/channels`, {
    token: reader.accessToken,
  });
  const channel = channels.find((entry) => entry.type === 'text');
  if (!channel) throw new Error('the new server has no text channel');
  return {
    label: 'channel',
    reader,
    authors,
    pageQuery: { server: server.id, channel: channel.id },
    messagesPath: `/channels/${channel.id}/messages`,
    messageBody: (content) => ({ content, replyToMessageId: null, attachments: [] }),
  };
}
