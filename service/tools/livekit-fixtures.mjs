#!/usr/bin/env node
// Prints a few signalling messages as livekit-client's own classes encode them, in hex, for the C++
// schema test (service/tests/unit/media_protocol_test.cpp) to decode. Run it again after a bump of
// @livekit/protocol and paste its output into that test when the bytes changed.
//
//   node livekit-fixtures.mjs NODE_MODULES
import path from "node:path";
import { pathToFileURL } from "node:url";

const nodeModules = process.argv[2];
if (!nodeModules) {
  console.error("usage: livekit-fixtures.mjs NODE_MODULES");
  process.exit(2);
}
const lk = await import(
  pathToFileURL(path.join(nodeModules, "@livekit/protocol/dist/index.mjs")).href
);

const fixtures = {
  join: new lk.SignalResponse({
    message: {
      case: "join",
      value: new lk.JoinResponse({
        room: new lk.Room({ sid: "RM_room", name: "channel:7" }),
        participant: new lk.ParticipantInfo({
          sid: "PA_alice",
          identity: "11",
          name: "Alice",
          state: lk.ParticipantInfo_State.ACTIVE,
          version: 3,
          permission: new lk.ParticipantPermission({
            canSubscribe: true,
            canPublish: true,
            canPublishSources: [lk.TrackSource.MICROPHONE],
          }),
          tracks: [
            new lk.TrackInfo({
              sid: "TR_mic",
              type: lk.TrackType.AUDIO,
              source: lk.TrackSource.MICROPHONE,
              muted: true,
              mid: "1",
            }),
          ],
          joinedAt: lk.protoInt64.parse(1700000000),
        }),
        serverInfo: new lk.ServerInfo({
          version: "1.9.0",
          protocol: 16,
          nodeId: "embedded",
        }),
        pingInterval: 5,
        pingTimeout: 15,
        clientConfiguration: new lk.ClientConfiguration({
          resumeConnection: lk.ClientConfigSetting.DISABLED,
        }),
      }),
    },
  }),
  offer: new lk.SignalResponse({
    message: {
      case: "offer",
      value: new lk.SessionDescription({
        type: "offer",
        sdp: "v=0\r\n",
        id: 7,
        midToTrackId: { 0: "TR_mic" },
      }),
    },
  }),
  addTrack: new lk.SignalRequest({
    message: {
      case: "addTrack",
      value: new lk.AddTrackRequest({
        cid: "c1d",
        name: "microphone",
        type: lk.TrackType.AUDIO,
        source: lk.TrackSource.MICROPHONE,
        disableDtx: true,
      }),
    },
  }),
  pingReq: new lk.SignalRequest({
    message: {
      case: "pingReq",
      value: new lk.Ping({
        timestamp: lk.protoInt64.parse(1700000000123),
        rtt: lk.protoInt64.parse(42),
      }),
    },
  }),
  speakers: new lk.SignalResponse({
    message: {
      case: "speakersChanged",
      value: new lk.SpeakersChanged({
        speakers: [
          new lk.SpeakerInfo({ sid: "PA_alice", level: 0.5, active: true }),
        ],
      }),
    },
  }),
};

for (const [name, message] of Object.entries(fixtures)) {
  console.log(
    `    {"${name}", "${Buffer.from(message.toBinary()).toString("hex")}"},`,
  );
}
