#!/usr/bin/env node
// The embedded media service for real: the built service starts its own Janus, and two headless Chromium
// pages running the pinned livekit-client bundle join one room with the tokens of demo accounts' voice
// joins, hear each other (audio packets arrive both ways), see a mute and a leave, and a third page that
// joins after the leave is heard. Runs inside a fresh network namespace (scripts/in-media-netns), which it
// enters itself; where none can be made it says why and exits 77, which ctest counts as skipped.
//
//   node service/tests/media/smoke.mjs [SERVICE_BINARY]   (default $PARLUNE_SERVICE_BIN, else build/)
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repoRoot = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../..",
);
const clientModules = path.join(repoRoot, "client/node_modules");
const serviceBinary =
  process.argv[2] ??
  process.env.PARLUNE_SERVICE_BIN ??
  path.join(repoRoot, "build/service/parlune-service");
const skipped = 77;
const deadlineMs = 120_000;
const demoPassword = "media-smoke-password";

function skip(reason) {
  console.log(`media smoke skipped: ${reason}`);
  process.exit(skipped);
}

// Outside the namespace: check that one can be made, then run this script again inside it.
if (process.env.PARLUNE_IN_MEDIA_NETNS !== "1") {
  const root = process.getuid?.() === 0;
  const probe = spawnSync(
    "unshare",
    root ? ["-n", "true"] : ["-r", "-n", "true"],
  );
  if (probe.status !== 0) {
    const why =
      probe.error?.message ??
      (String(probe.stderr ?? "").trim() || "unshare failed");
    skip(
      `no network namespace can be made here (${why}); unprivileged user namespaces may be ` +
        "turned off (sysctl kernel.unprivileged_userns_clone), or util-linux is missing",
    );
  }
  if (!existsSync("/usr/bin/janus"))
    skip("Janus is not installed (Debian package janus; scripts/bootstrap)");
  if (!existsSync(serviceBinary))
    skip(`no service binary at ${serviceBinary}; build parlune-service first`);
  const inside = spawnSync(
    path.join(repoRoot, "scripts/in-media-netns"),
    [process.execPath, fileURLToPath(import.meta.url), serviceBinary],
    { stdio: "inherit" },
  );
  process.exit(inside.status ?? 1);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, timeoutMs = 20_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(250);
  }
}

function startService(dataFolder) {
  return new Promise((resolve, reject) => {
    const child = spawn(
      serviceBinary,
      [
        "--listen",
        "127.0.0.1:0",
        "--data",
        dataFolder,
        "--threads",
        "2",
        "--media-ice-interfaces",
        "veth0",
        "--client-dist",
        path.join(dataFolder, "no-client"),
        "--seed-demo",
        "--demo-password",
        demoPassword,
      ],
      {
        stdio: ["ignore", "pipe", "pipe"],
        env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" },
      },
    );
    let output = "";
    const timer = setTimeout(
      () => reject(new Error(`the service did not start:\n${output}`)),
      30_000,
    );
    child.stderr.on("data", (chunk) => (output += chunk));
    child.stdout.on("data", (chunk) => {
      output += chunk;
      const listening = /listening on (http:\/\/\S+)/.exec(output);
      if (listening) {
        clearTimeout(timer);
        resolve({ child, origin: listening[1], output: () => output });
      }
    });
    child.on("exit", (code) =>
      reject(new Error(`the service exited with ${code}:\n${output}`)),
    );
  });
}

// The service's API as the client calls it; `accessToken` signs the call when given.
async function api(origin, method, apiPath, accessToken, body) {
  const answer = await fetch(`${origin}/api${apiPath}`, {
    method,
    headers: {
      ...(accessToken ? { authorization: `Bearer ${accessToken}` } : {}),
      ...(body ? { "content-type": "application/json" } : {}),
    },
    body: body ? JSON.stringify(body) : undefined,
  });
  if (!answer.ok)
    throw new Error(`${method} ${apiPath} answered ${answer.status}`);
  return answer.json();
}

// A demo account, signed in: the media service lets in only who holds a seat, taken as the client
// takes it.
async function signIn(origin, username) {
  const { accessToken, user } = await api(origin, "POST", "/auth/login", null, {
    identifier: username,
    password: demoPassword,
  });
  return { accessToken, id: user.id };
}

// The first voice channel of the account's first server (the demo server).
async function firstVoiceChannel(origin, person) {
  const [server] = await api(origin, "GET", "/servers", person.accessToken);
  const channels = await api(
    origin,
    "GET",
    `/servers/${server.id}/channels`,
    person.accessToken,
  );
  return channels.find((channel) => channel.type === "voice").id;
}

// The token of a voice join, taken right before its media connection (an admission nobody connects
// for is dropped after a while).
async function seatToken(origin, person, channelId) {
  const admission = await api(
    origin,
    "POST",
    `/channels/${channelId}/voice/join`,
    person.accessToken,
  );
  return admission.token;
}

// The page: nothing but the livekit-client bundle, from the client's own node_modules.
function startPageServer() {
  const bundle = readFileSync(
    path.join(clientModules, "livekit-client/dist/livekit-client.umd.js"),
  );
  const server = createServer((request, response) => {
    if (request.url === "/livekit-client.umd.js") {
      response.setHeader("content-type", "text/javascript");
      response.end(bundle);
    } else {
      response.setHeader("content-type", "text/html");
      response.end(
        '<!doctype html><title>media smoke</title><script src="/livekit-client.umd.js"></script>',
      );
    }
  });
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () =>
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }),
    ),
  );
}

// Joins as the voice engine does and publishes the (fake) microphone; records the room's events.
async function join(browser, pageUrl, mediaUrl, accessToken, label) {
  const page = await (await browser.newContext()).newPage();
  page.on("console", (message) => {
    if (message.type() === "error")
      console.log(`[${label}] ${message.text().slice(0, 300)}`);
  });
  await page.goto(pageUrl);
  await page.evaluate(
    async ({ mediaUrl, accessToken }) => {
      const LK = window.LivekitClient;
      LK.setLogLevel("warn");
      const events = (window.events = []);
      const room = (window.room = new LK.Room({
        dynacast: true,
        webAudioMix: true,
      }));
      const E = LK.RoomEvent;
      room.on(E.TrackMuted, (publication, participant) =>
        events.push(["muted", participant.identity]),
      );
      room.on(E.TrackUnmuted, (publication, participant) =>
        events.push(["unmuted", participant.identity]),
      );
      room.on(E.ParticipantDisconnected, (participant) =>
        events.push(["left", participant.identity]),
      );
      room.on(E.TrackSubscribed, (track, publication, participant) =>
        events.push(["subscribed", participant.identity, publication.trackSid]),
      );
      await room.connect(mediaUrl, accessToken);
      const microphone = await LK.createLocalAudioTrack();
      await room.localParticipant.publishTrack(microphone, {
        dtx: true,
        name: "microphone",
        source: LK.Track.Source.Microphone,
        stopMicTrackOnMute: true,
      });
    },
    { mediaUrl, accessToken },
  );
  return page;
}

// Audio packets this page has received from `identity`.
const packetsFrom = (page, identity) =>
  page.evaluate(async (identity) => {
    const participant = window.room.remoteParticipants.get(identity);
    let packets = 0;
    for (const publication of participant?.audioTrackPublications.values() ??
      []) {
      const report = publication.track
        ? await publication.track.getRTCStatsReport()
        : undefined;
      report?.forEach((entry) => {
        if (entry.type === "inbound-rtp") packets += entry.packetsReceived;
      });
    }
    return packets;
  }, identity);

const eventsOf = (page) => page.evaluate(() => window.events);

const dataFolder = mkdtempSync(path.join(tmpdir(), "parlune-media-smoke-"));
let service;
let pages;
let browser;
const watchdog = setTimeout(() => {
  console.error(`media smoke: no result within ${deadlineMs / 1000} s`);
  service?.child.kill("SIGKILL");
  process.exit(1);
}, deadlineMs);
try {
  service = await startService(dataFolder);
  pages = await startPageServer();
  const mediaUrl = service.origin.replace(/^http/, "ws") + "/media";
  // alice, bob and carol are the demo accounts.
  const [aliceAccount, bobAccount, carolAccount] = await Promise.all(
    ["deniz", "ada", "mert"].map((username) =>
      signIn(service.origin, username),
    ),
  );
  const channelId = await firstVoiceChannel(service.origin, aliceAccount);

  const { chromium } = createRequire(
    path.join(repoRoot, "client/package.json"),
  )("playwright-core");
  browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--use-fake-ui-for-media-stream",
      "--use-fake-device-for-media-stream",
      "--allow-loopback-in-peer-connection",
      "--disable-features=WebRtcHideLocalIpsWithMdns",
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
  const alice = await join(
    browser,
    pages.url,
    mediaUrl,
    await seatToken(service.origin, aliceAccount, channelId),
    "alice",
  );
  const bob = await join(
    browser,
    pages.url,
    mediaUrl,
    await seatToken(service.origin, bobAccount, channelId),
    "bob",
  );

  // Each hears the other: packets keep arriving over Janus.
  await until(
    "audio from bob at alice",
    async () => (await packetsFrom(alice, bobAccount.id)) > 50,
  );
  await until(
    "audio from alice at bob",
    async () => (await packetsFrom(bob, aliceAccount.id)) > 50,
  );
  console.log(
    `audio: alice got ${await packetsFrom(alice, bobAccount.id)} packets, bob ${await packetsFrom(bob, aliceAccount.id)}`,
  );

  await alice.evaluate(() =>
    window.room.localParticipant.setMicrophoneEnabled(false),
  );
  await until("bob seeing alice muted", async () =>
    (await eventsOf(bob)).some(
      ([kind, who]) => kind === "muted" && who === aliceAccount.id,
    ),
  );
  await alice.evaluate(() =>
    window.room.localParticipant.setMicrophoneEnabled(true),
  );
  await until("bob seeing alice unmuted", async () =>
    (await eventsOf(bob)).some(
      ([kind, who]) => kind === "unmuted" && who === aliceAccount.id,
    ),
  );

  await alice.evaluate(() => window.room.disconnect());
  await until("bob seeing alice leave", async () =>
    (await eventsOf(bob)).some(
      ([kind, who]) => kind === "left" && who === aliceAccount.id,
    ),
  );
  // Janus renegotiated bob's subscriber on its own when alice left; a newcomer still reaches bob.
  const carol = await join(
    browser,
    pages.url,
    mediaUrl,
    await seatToken(service.origin, carolAccount, channelId),
    "carol",
  );
  await until(
    "audio from carol at bob",
    async () => (await packetsFrom(bob, carolAccount.id)) > 50,
  );
  await until(
    "audio from bob at carol",
    async () => (await packetsFrom(carol, bobAccount.id)) > 50,
  );
  console.log(
    "media smoke passed: audio both ways, mute and leave seen, and a newcomer heard after the leave",
  );
} catch (error) {
  console.error(`media smoke failed: ${error.stack ?? error}`);
  if (service)
    console.error(`service output:\n${service.output().slice(-4000)}`);
  const janusLog = path.join(dataFolder, "janus/janus.log");
  if (existsSync(janusLog))
    console.error(
      `janus log (end):\n${readFileSync(janusLog, "utf8").slice(-3000)}`,
    );
  process.exitCode = 1;
} finally {
  clearTimeout(watchdog);
  await browser?.close();
  pages?.server.close();
  if (service) {
    const exited = new Promise((resolve) =>
      service.child.once("exit", resolve),
    );
    service.child.kill("SIGTERM");
    await Promise.race([exited, sleep(10_000)]);
  }
  rmSync(dataFolder, { recursive: true, force: true });
}
