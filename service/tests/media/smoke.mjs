#!/usr/bin/env node
// The embedded media service for real: the built service starts its own Janus, and two headless Chromium
// pages running the pinned livekit-client bundle join one room, hear each other (audio packets arrive
// both ways), see a mute and a leave, and a third page that joins after the leave is heard. Runs inside a fresh network namespace (scripts/in-media-netns),
// which it enters itself; where none can be made it says why and exits 77, which ctest counts as skipped.
//
//   node service/tests/media/smoke.mjs [SERVICE_BINARY]   (default $PARLUNE_SERVICE_BIN, else build/)
import { spawn, spawnSync } from "node:child_process";
import { createHmac } from "node:crypto";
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

// A LiveKit access token as the voice domain mints them: HS256 with the video grant.
function token(secret, identity, room) {
  const encode = (value) =>
    Buffer.from(JSON.stringify(value)).toString("base64url");
  const now = Math.floor(Date.now() / 1000);
  const body = `${encode({ alg: "HS256", typ: "JWT" })}.${encode({
    iss: "parlune-embedded",
    sub: identity,
    name: `User ${identity}`,
    nbf: now,
    exp: now + 600,
    video: {
      room,
      roomJoin: true,
      canPublish: true,
      canSubscribe: true,
      canPublishSources: ["microphone"],
    },
  })}`;
  return `${body}.${createHmac("sha256", secret).update(body).digest("base64url")}`;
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
  const secret = readFileSync(
    path.join(dataFolder, "livekit-secret"),
    "utf8",
  ).trim();
  const mediaUrl = service.origin.replace(/^http/, "ws") + "/media";
  const room = "channel:1";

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
    token(secret, "1", room),
    "alice",
  );
  const bob = await join(
    browser,
    pages.url,
    mediaUrl,
    token(secret, "2", room),
    "bob",
  );

  // Each hears the other: packets keep arriving over Janus.
  await until(
    "audio from bob at alice",
    async () => (await packetsFrom(alice, "2")) > 50,
  );
  await until(
    "audio from alice at bob",
    async () => (await packetsFrom(bob, "1")) > 50,
  );
  console.log(
    `audio: alice got ${await packetsFrom(alice, "2")} packets, bob ${await packetsFrom(bob, "1")}`,
  );

  await alice.evaluate(() =>
    window.room.localParticipant.setMicrophoneEnabled(false),
  );
  await until("bob seeing alice muted", async () =>
    (await eventsOf(bob)).some(
      ([kind, who]) => kind === "muted" && who === "1",
    ),
  );
  await alice.evaluate(() =>
    window.room.localParticipant.setMicrophoneEnabled(true),
  );
  await until("bob seeing alice unmuted", async () =>
    (await eventsOf(bob)).some(
      ([kind, who]) => kind === "unmuted" && who === "1",
    ),
  );

  await alice.evaluate(() => window.room.disconnect());
  await until("bob seeing alice leave", async () =>
    (await eventsOf(bob)).some(([kind, who]) => kind === "left" && who === "1"),
  );
  // Janus renegotiated bob's subscriber on its own when alice left; a newcomer still reaches bob.
  const carol = await join(
    browser,
    pages.url,
    mediaUrl,
    token(secret, "3", room),
    "carol",
  );
  await until(
    "audio from carol at bob",
    async () => (await packetsFrom(bob, "3")) > 50,
  );
  await until(
    "audio from bob at carol",
    async () => (await packetsFrom(carol, "2")) > 50,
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
