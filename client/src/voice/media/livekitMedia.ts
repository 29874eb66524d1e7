// The media room over livekit-client: the only file that imports it. Rooms mix remote audio through
// one audio context and send only the layers someone subscribed to.
import {
  ConnectionQuality as LiveKitQuality,
  ParticipantEvent,
  Room,
  RoomEvent,
  Track,
  createLocalAudioTrack,
} from 'livekit-client';
import type {
  LocalParticipant,
  Participant,
  RemoteParticipant,
  TrackPublication,
  TrackPublishOptions,
} from 'livekit-client';
import type { ConnectionQuality } from '../../core/records';
import type {
  AudioSource,
  LocalAudio,
  LocalMediaParticipant,
  MediaParticipant,
  MediaRoom,
  MediaRoomEvents,
  MediaSource,
  MicrophoneOptions,
  RemoteAudio,
  RemoteMediaParticipant,
} from './mediaRoom';

const MICROPHONE_PUBLISH_OPTIONS: TrackPublishOptions = {
  dtx: true,
  name: 'microphone',
  source: Track.Source.Microphone,
  stopMicTrackOnMute: true,
};

const SOURCES: Readonly<Partial<Record<string, MediaSource>>> = {
  [Track.Source.Microphone]: 'microphone',
  [Track.Source.Camera]: 'camera',
  [Track.Source.ScreenShare]: 'screenShare',
  [Track.Source.ScreenShareAudio]: 'screenShareAudio',
};

const AUDIO_SOURCES = {
  microphone: Track.Source.Microphone,
  screenShareAudio: Track.Source.ScreenShareAudio,
} as const satisfies Record<AudioSource, Track.Source>;

const QUALITIES: Readonly<Partial<Record<string, ConnectionQuality>>> = {
  [LiveKitQuality.Excellent]: 'excellent',
  [LiveKitQuality.Good]: 'good',
  [LiveKitQuality.Poor]: 'poor',
  [LiveKitQuality.Lost]: 'lost',
};

function sourceOf(publication: TrackPublication): MediaSource {
  return SOURCES[publication.source] ?? 'other';
}

function qualityOf(quality: LiveKitQuality): ConnectionQuality {
  return QUALITIES[quality] ?? 'unknown';
}

class LiveKitParticipant<P extends Participant> implements MediaParticipant {
  constructor(protected readonly participant: P) {}

  get identity(): string {
    return this.participant.identity;
  }

  get name(): string {
    return this.participant.name ?? '';
  }

  get isMicrophoneEnabled(): boolean {
    return this.participant.isMicrophoneEnabled;
  }

  get isSpeaking(): boolean {
    return this.participant.isSpeaking;
  }
}

class LiveKitRemote
  extends LiveKitParticipant<RemoteParticipant>
  implements RemoteMediaParticipant
{
  audio(source: AudioSource): RemoteAudio | null {
    return this.participant.getTrackPublication(AUDIO_SOURCES[source])?.audioTrack ?? null;
  }

  setVolume(volume: number, source: AudioSource): void {
    this.participant.setVolume(volume, AUDIO_SOURCES[source]);
  }
}

class LiveKitLocal extends LiveKitParticipant<LocalParticipant> implements LocalMediaParticipant {
  get connectionQuality(): ConnectionQuality {
    return qualityOf(this.participant.connectionQuality);
  }

  async publishMicrophone(track: MediaStreamTrack): Promise<LocalAudio> {
    const publication = await this.participant.publishTrack(track, MICROPHONE_PUBLISH_OPTIONS);
    if (!publication.audioTrack) throw new Error('The microphone publication has no track.');
    return publication.audioTrack;
  }

  async unpublish(track: LocalAudio): Promise<void> {
    await this.participant.unpublishTrack(track.mediaStreamTrack, true);
  }

  // Only ever called with a published microphone: without one the library would open and publish a
  // microphone of its own.
  async setMicrophoneEnabled(enabled: boolean): Promise<void> {
    await this.participant.setMicrophoneEnabled(enabled);
  }
}

/**
 * A page that was never clicked may not start audio (a rejoin after a reload): the room starts it
 * with the user's next press of a key or a button.
 */
function startAudioOnNextGesture(room: Room): void {
  const start = () => {
    document.removeEventListener('pointerdown', start, true);
    document.removeEventListener('keydown', start, true);
    room.startAudio().catch((error: unknown) => {
      console.warn('[voice] room audio could not start', error);
    });
  };
  document.addEventListener('pointerdown', start, true);
  document.addEventListener('keydown', start, true);
}

export function createMediaRoom(): MediaRoom {
  const room = new Room({ dynacast: true, webAudioMix: true });
  const watched = new WeakSet<Participant>();
  let events: MediaRoomEvents | null = null;

  const watchSpeaking = (participant: Participant) => {
    if (watched.has(participant)) return;
    watched.add(participant);
    participant.on(ParticipantEvent.IsSpeakingChanged, () => {
      events?.participantChanged(new LiveKitParticipant(participant));
    });
  };
  const microphoneChanged = (publication: TrackPublication, participant: Participant) => {
    if (publication.source === Track.Source.Microphone)
      events?.participantChanged(new LiveKitParticipant(participant));
  };

  return {
    localParticipant: new LiveKitLocal(room.localParticipant),
    remoteParticipants: () =>
      [...room.remoteParticipants.values()].map((participant) => new LiveKitRemote(participant)),
    listen: (handlers) => {
      events = handlers;
      watchSpeaking(room.localParticipant);
      room
        .on(RoomEvent.ParticipantConnected, (participant) => {
          watchSpeaking(participant);
          handlers.participantConnected(new LiveKitRemote(participant));
        })
        .on(RoomEvent.ParticipantDisconnected, (participant) => {
          handlers.participantDisconnected(new LiveKitRemote(participant));
        })
        .on(RoomEvent.ActiveSpeakersChanged, (speakers) => {
          handlers.activeSpeakersChanged(speakers.map((speaker) => speaker.identity));
        })
        .on(RoomEvent.TrackMuted, microphoneChanged)
        .on(RoomEvent.TrackUnmuted, microphoneChanged)
        .on(RoomEvent.TrackSubscribed, (_track, publication, participant) => {
          handlers.trackSubscribed(new LiveKitRemote(participant), sourceOf(publication));
        })
        .on(RoomEvent.TrackUnsubscribed, (_track, publication, participant) => {
          handlers.trackUnsubscribed(new LiveKitRemote(participant), sourceOf(publication));
        })
        .on(RoomEvent.ConnectionQualityChanged, (quality, participant) => {
          if (participant === room.localParticipant)
            handlers.localConnectionQualityChanged(qualityOf(quality));
        })
        .on(RoomEvent.AudioPlaybackStatusChanged, (playing) => {
          if (!playing) startAudioOnNextGesture(room);
        })
        .on(RoomEvent.Disconnected, () => {
          handlers.disconnected();
        });
    },
    connect: async (url, token) => {
      await room.connect(url, token);
      room.remoteParticipants.forEach(watchSpeaking);
    },
    disconnect: async () => {
      await room.disconnect();
    },
  };
}

/** Opens the microphone through the library, so the track can be restarted after a mute. */
export async function openMicrophone(options: MicrophoneOptions): Promise<LocalAudio> {
  return createLocalAudioTrack({
    deviceId: options.deviceId ?? undefined,
    echoCancellation: options.echoCancellation,
    autoGainControl: options.autoGainControl,
    // The noise-suppression chain does this job; the platform's own would fight it.
    noiseSuppression: false,
    voiceIsolation: false,
    sampleRate: 48000,
    channelCount: 1,
  });
}
