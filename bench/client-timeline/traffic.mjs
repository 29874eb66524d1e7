// The messages of a channel or conversation under test: a history of chat-like messages posted with
// bounded concurrency, and live messages posted at a steady rate. A scope says where messages go
// (`messagesPath`, `messageBody`) and who writes them (`authors`).
import { log, sleep } from './support.mjs';

const SEED_CONCURRENCY = 16;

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

const post = (call, scope, author, content) =>
  call('POST', scope.messagesPath, { token: author.accessToken, body: scope.messageBody(content) });

export async function seed(call, scope, count) {
  const random = randomStream(7);
  // Authors speak in runs of a few messages, as in a real conversation.
  const plan = [];
  let author = 0;
  for (let index = 0; index < count; index += 1) {
    if (random() < 0.3) author = Math.floor(random() * scope.authors.length);
    plan.push({ author: scope.authors[author], content: messageText(random, index) });
  }
  let next = 0;
  let done = 0;
  const started = performance.now();
  const worker = async () => {
    while (next < plan.length) {
      const { author: who, content } = plan[next];
      next += 1;
      await post(call, scope, who, content);
      done += 1;
      if (done % 2000 === 0 && done < count) log(`${scope.label}: posted ${done} of ${count}`);
    }
  };
  await Promise.all(Array.from({ length: SEED_CONCURRENCY }, worker));
  const seconds = ((performance.now() - started) / 1000).toFixed(1);
  log(`${scope.label}: posted ${count} messages in ${seconds} s`);
}

/** Posts `count` messages at `perSecond`, not waiting for one answer before the next is due. */
export async function postAtRate(call, scope, count, perSecond) {
  const random = randomStream(11);
  const author = scope.authors[1];
  const started = performance.now();
  const pending = new Set();
  let failed = 0;
  for (let sent = 0; sent < count;) {
    const due = Math.min(count, Math.floor(((performance.now() - started) * perSecond) / 1000) + 1);
    for (; sent < due; sent += 1) {
      const posting = post(call, scope, author, messageText(random, sent)).catch(() => {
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
