// The official SignalR client against the service's hub: what passes here is what the client relies on.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import * as signalR from "@microsoft/signalr";

import {
  api,
  makeDataFolder,
  registerUser,
  removeDataFolder,
  signIn,
  startService,
  stopService,
  tokenClaims,
} from "./service.mjs";

// Resolves with the first value `register` hands to its callback that passes `accept`; rejects after
// `timeoutMs`.
function waitFor(description, register, accept = () => true, timeoutMs = 10000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`timed out waiting for ${description}`)), timeoutMs);
    register((...values) => {
      if (!accept(...values)) return;
      clearTimeout(timer);
      resolve(values);
    });
  });
}

// Keeps what the client logs, so a test can see the frames it received.
class RecordingLogger {
  messages = [];
  log(level, message) {
    this.messages.push(message);
    if (level >= signalR.LogLevel.Error) console.error(`[signalr] ${message}`);
  }
}

describe("hub conformance with @microsoft/signalr", () => {
  let dataFolder;
  let service;
  let session;
  let hubUrl;
  const connections = [];

  function connect({ token = () => session.accessToken, logger = new RecordingLogger(), configure } = {}) {
    let builder = new signalR.HubConnectionBuilder()
      .withUrl(hubUrl, { accessTokenFactory: token, logMessageContent: true })
      .configureLogging(logger)
      .withAutomaticReconnect([0, 250, 500, 1000, 1000, 1000, 1000, 1000, 2000, 2000, 2000, 2000]);
    if (configure) builder = configure(builder);
    const connection = builder.build();
    connections.push(connection);
    return connection;
  }

  before(async () => {
    dataFolder = await makeDataFolder();
    service = await startService({ dataFolder });
    hubUrl = `${service.baseUrl}/hubs/chat`;
    session = await registerUser(service.baseUrl, `hub-${Date.now().toString(36)}`);
  });

  after(async () => {
    await Promise.all(connections.map((connection) => connection.stop().catch(() => {})));
    if (service) await stopService(service);
    if (dataFolder) await removeDataFolder(dataFolder);
  });

  it("refuses a connection without a valid token", async () => {
    for (const token of [undefined, () => "", () => "not-a-token"]) {
      const connection = new signalR.HubConnectionBuilder()
        .withUrl(hubUrl, token ? { accessTokenFactory: token } : {})
        .configureLogging(signalR.LogLevel.None)
        .build();
      await assert.rejects(connection.start(), /Unauthorized|Status code '401'/);
      assert.equal(connection.state, signalR.HubConnectionState.Disconnected);
    }
  });

  it("connects over WebSockets with the access token and answers Ping", async () => {
    const logger = new RecordingLogger();
    const connection = connect({ logger });
    await connection.start();
    assert.equal(connection.state, signalR.HubConnectionState.Connected);
    assert.ok(connection.connectionId);
    assert.ok(logger.messages.some((message) => message.includes("WebSocket connected to ws://")));
    await connection.invoke("Ping");
    await connection.stop();
  });

  it("delivers PresenceChanged to a joined server's group", async () => {
    const connection = connect();
    await connection.start();
    const server = await api(service.baseUrl, "POST", "/servers", {
      token: session.accessToken,
      body: { name: "Hub conformance" },
    });
    await connection.invoke("JoinServer", server.id);

    const changed = waitFor(
      "PresenceChanged",
      (callback) => connection.on("PresenceChanged", callback),
      (payload) => payload?.userId === session.user.id && payload?.status === "dnd",
    );
    await api(service.baseUrl, "PATCH", "/users/me", { token: session.accessToken, body: { status: "dnd" } });
    const [payload] = await changed;
    assert.equal(payload.status, "dnd");

    // A refused join fails the invocation and leaves the connection up.
    await assert.rejects(connection.invoke("JoinServer", "999999999"));
    await connection.invoke("Ping");
    await connection.stop();
  });

  it("stays connected while idle because the service pings", { timeout: 40000 }, async () => {
    const logger = new RecordingLogger();
    // A server time-out just above the service's 15 s keep-alive: only its pings keep the client up.
    const connection = connect({ logger, configure: (builder) => builder.withServerTimeout(17000) });
    let dropped = false;
    connection.onreconnecting(() => {
      dropped = true;
    });
    connection.onclose(() => {
      dropped = true;
    });
    await connection.start();
    await sleep(20000);
    assert.equal(dropped, false);
    assert.equal(connection.state, signalR.HubConnectionState.Connected);
    assert.ok(
      logger.messages.some((message) => message.includes("data received") && message.includes('{"type":6}')),
      "no ping arrived from the service",
    );
    await connection.stop();
  });

  it("closes a signed-out device's connection for good", async () => {
    const device = await signIn(service.baseUrl, session.user.username);
    const connection = connect({ token: () => device.accessToken });
    let reconnecting = false;
    connection.onreconnecting(() => {
      reconnecting = true;
    });
    const signedOut = waitFor("PlatformAccessRevoked", (callback) => connection.on("PlatformAccessRevoked", callback));
    const closed = waitFor("onclose", (callback) => connection.onclose(callback));
    await connection.start();

    await api(service.baseUrl, "DELETE", `/auth/sessions/${tokenClaims(device.accessToken).sid}`, {
      token: session.accessToken,
    });
    await signedOut;
    const [closeError] = await closed;
    assert.match(String(closeError), /signed out/);
    assert.equal(reconnecting, false);
    assert.equal(connection.state, signalR.HubConnectionState.Disconnected);
  });

  it("reconnects when the service restarts", { timeout: 60000 }, async () => {
    const connection = connect();
    await connection.start();
    const firstId = connection.connectionId;
    const reconnecting = waitFor("onreconnecting", (callback) => connection.onreconnecting(callback));
    const reconnected = waitFor("onreconnected", (callback) => connection.onreconnected(callback), undefined, 30000);

    // The stopping service closes the connection with a close message that allows reconnecting.
    const port = service.port;
    await stopService(service);
    const [closeError] = await reconnecting;
    assert.match(String(closeError), /shutting down/);

    service = await startService({ dataFolder, port });
    const [newId] = await reconnected;
    assert.notEqual(newId, firstId);
    assert.equal(connection.state, signalR.HubConnectionState.Connected);
    await connection.invoke("Ping");
    await connection.stop();
  });
});

describe("hub connections and access token expiry", () => {
  let dataFolder;
  let service;

  before(async () => {
    dataFolder = await makeDataFolder();
    service = await startService({
      dataFolder,
      args: ["--threads", "2", "--access-token-lifetime-seconds", "30"],
    });
  });

  after(async () => {
    if (service) await stopService(service);
    if (dataFolder) await removeDataFolder(dataFolder);
  });

  it("closes the connection when its token expires and the client returns with a refreshed one", { timeout: 60000 }, async () => {
    let current = await registerUser(service.baseUrl, `expiry-${Date.now().toString(36)}`);
    let refreshes = 0;
    // As the client's token factory: a token that is about to expire is refreshed first.
    const token = async () => {
      if (tokenClaims(current.accessToken).exp * 1000 - 5000 <= Date.now()) {
        current = await api(service.baseUrl, "POST", "/auth/refresh", { body: { token: current.refreshToken } });
        refreshes += 1;
      }
      return current.accessToken;
    };
    const connection = new signalR.HubConnectionBuilder()
      .withUrl(`${service.baseUrl}/hubs/chat`, { accessTokenFactory: token })
      .configureLogging(signalR.LogLevel.None)
      .withAutomaticReconnect([0, 1000, 2000])
      .build();
    const reconnecting = waitFor("onreconnecting", (callback) => connection.onreconnecting(callback), undefined, 40000);
    const reconnected = waitFor("onreconnected", (callback) => connection.onreconnected(callback), undefined, 45000);
    try {
      await connection.start();
      const [closeError] = await reconnecting;
      assert.match(String(closeError), /expired/);
      await reconnected;
      assert.equal(refreshes, 1);
      await connection.invoke("Ping");
    } finally {
      await connection.stop();
    }
  });
});
