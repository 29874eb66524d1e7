// The channel under test: a reader who owns the server, two more authors, a history of chat-like
// messages posted with bounded concurrency, and live messages posted at a steady rate.
import { log, sleep } from './support.mjs';

const SEED_CONCURRENCY = 16;
const PASSWORD = 'bench-password-1';

async function register(call, username) {
  const catalog = await call('GET', '/legal/catalog');
  return call('POST', '/auth/register', {
    body: {
      username,
      email: `${username}@example.test`,
      password: PASSWORD,
      acceptedLegalDocuments: catalog.documents
        .filter((document) => document.requiredForRegistration)
        .map(({ slug, version }) => ({ slug, version })),
    },
  });
}

/** The reader owns a server; two more authors join it, so the history mixes authors. */
export async function setUpChannel(call) {
  const suffix = Math.random().toString(36).slice(2, 8);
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
  return { reader, authors, serverId: server.id, channelId: channel.id };
}

/** A repeatable stream of pseudo-random numbers in [0, 1). */
function randomStream(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = (
  'the a to and of is it in that for on you with was this but have are not be at so ' +
  'what if we can just like about release build channel voice server message thread reply ' +
  'tomorrow tonight meeting deploy review bug fix test green merged shipped lunch coffee'
).split(' ');

/** Chat-like lengths: mostly a few words, some sentences, now and then a paragraph over lines. */
function messageText(random, index) {
  const roll = random();
  const words =
    roll < 0.55
      ? 1 + Math.floor(random() * 8)
      : roll < 0.9
        ? 8 + Math.floor(random() * 30)
        : 40 + Math.floor(random() * 80);
  const parts = [];
  for (let i = 0; i < words; i += 1) {
    parts.push(WORDS[Math.floor(random() * WORDS.length)]);
    if (words > 40 && random() < 0.03) parts.push('\n');
  }
  return `${parts.join(' ').replace(/ \n /g, '\n')} #${index}`;
}

export async function seed(call, channel, count) {
  const random = randomStream(7);
  // Authors speak in runs of a few messages, as in a real channel.
  const plan = [];
  let author = 0;
  for (let index = 0; index < count; index += 1) {
    if (random() < 0.3) author = Math.floor(random() * channel.authors.length);
    plan.push({ author: channel.authors[author], content: messageText(random, index) });
  }
  let next = 0;
  let done = 0;
  const started = performance.now();
  const worker = async () => {
    while (next < plan.length) {
      const { author: who, content } = plan[next];
      next += 1;
      await call('POST', `/channels/${channel.channelId}/messages`, {
        token: who.accessToken,
        body: { content, replyToMessageId: null, attachments: [] },
      });
      done += 1;
      if (done % 2000 === 0 && done < count) log(`posted ${done} of ${count}`);
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
  log(`posted ${count} messages in ${((performance.now() - started) / 1000).toFixed(1)} s`);
}

/** Posts `count` messages at `perSecond`, not waiting for one answer before the next is due. */
export async function postAtRate(call, channel, count, perSecond) {
  const random = randomStream(11);
  const author = channel.authors[1];
  const started = performance.now();
  const pending = new Set();
  let failed = 0;
  for (let sent = 0; sent < count;) {
    const due = Math.min(count, Math.floor(((performance.now() - started) * perSecond) / 1000) + 1);
    for (; sent < due; sent += 1) {
      const posting = call('POST', `/channels/${channel.channelId}/messages`, {
        token: author.accessToken,
        body: { content: messageText(random, sent), replyToMessageId: null, attachments: [] },
      }).catch(() => {
        failed += 1;
      });
      pending.add(posting);
      posting.finally(() => pending.delete(posting));
    }
    await sleep(2);
  }
  await Promise.all(pending);
  return { seconds: (performance.now() - started) / 1000, failed };
}
