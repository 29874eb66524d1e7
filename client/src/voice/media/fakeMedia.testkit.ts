// An in-memory stand-in for livekitMedia.ts: rooms that connect (or fail to) when told, remote
// participants a test adds and removes, and a record of what the engine asked of the room.
// Tests replace the real module with `vi.mock('<path>/livekitMedia', () => import('<path>/fakeMedia.testkit'))`.
import type { ConnectionQuality } from '../../core/records';
import type {
  AudioSource,
  LocalAudio,
  LocalMediaParticipant,
  MediaRoom,
  MediaRoomEvents,
  RemoteAudio,
  RemoteMediaParticipant,
} from './mediaRoom';

export class FakeAudio implements LocalAudio, RemoteAudio {
  readonly mediaStreamTrack = {} as MediaStreamTrack;
  stopped = false;
  readonly attachedTo = new Set<HTMLMediaElement>();

  stop(): void {
    this.stopped = true;
  }

  attach(element: HTMLMediaElement): HTMLMediaElement {
    this.attachedTo.add(element);
    return element;
  }

  detach(element: HTMLMediaElement): void {
    this.attachedTo.delete(element);
  }
}

export class FakeRemote implements RemoteMediaParticipant {
  isMicrophoneEnabled = true;
  isSpeaking = false;
  readonly microphone = new FakeAudio();
  readonly volumes: Partial<Record<AudioSource, number>> = {};

  constructor(
    readonly identity: string,
    readonly name = identity,
  ) {}

  audio(source: AudioSource): RemoteAudio | null {
    return source === 'microphone' ? this.microphone : null;
  }

  setVolume(volume: number, source: AudioSource): void {
    this.volumes[source] = volume;
  }

  /** Whether the microphone plays anywhere now. */
  get audible(): boolean {
    return this.microphone.attachedTo.size > 0;
  }
}

export class FakeLocal implements LocalMediaParticipant {
  readonly name = 'Me';
  isSpeaking = false;
  connectionQuality: ConnectionQuality = 'good';
  published: LocalAudio | null = null;
  enabled = true;
  /** Every on/off the engine asked for, in order. */
  readonly switches: boolean[] = [];

  constructor(readonly identity: string) {}

  get isMicrophoneEnabled(): boolean {
    return this.published !== null && this.enabled;
  }

  publishMicrophone(): Promise<LocalAudio> {
    this.published = new FakeAudio();
    return Promise.resolve(this.published);
  }

  unpublish(): Promise<void> {
    this.published = null;
    return Promise.resolve();
  }

  setMicrophoneEnabled(enabled: boolean): Promise<void> {
    this.enabled = enabled;
    this.switches.push(enabled);
    return Promise.resolve();
  }
}

export class FakeRoom implements MediaRoom {
  readonly localParticipant = new FakeLocal(fakeMedia.localIdentity);
  readonly remotes = new Map<string, FakeRemote>();
  events: MediaRoomEvents | null = null;
  connectedWith: { url: string; token: string } | null = null;
  disconnected = false;

  remoteParticipants(): RemoteMediaParticipant[] {
    return [...this.remotes.values()];
  }

  listen(events: MediaRoomEvents): void {
    this.events = events;
  }

  async connect(url: string, token: string): Promise<void> {
    await Promise.resolve();
    if (fakeMedia.connectFailure) throw fakeMedia.connectFailure;
    this.connectedWith = { url, token };
    for (const remote of fakeMedia.alreadyInRoom) this.remotes.set(remote.identity, remote);
  }

  disconnect(): Promise<void> {
    this.disconnected = true;
    // As the library does: a room reports its end, asked for or not.
    this.events?.disconnected();
    return Promise.resolve();
  }

  /** Someone joins the room after the user. */
  arrive(remote: FakeRemote): void {
    this.remotes.set(remote.identity, remote);
    this.events?.participantConnected(remote);
  }

  depart(identity: string): void {
    const remote = this.remotes.get(identity);
    if (!remote) return;
    this.remotes.delete(identity);
    this.events?.participantDisconnected(remote);
  }

  /** The media service went away. */
  drop(): void {
    this.events?.disconnected();
  }
}

/** What the next rooms and microphones do; `resetFakeMedia` restores it between tests. */
export const fakeMedia = {
  localIdentity: 'me',
  rooms: [] as FakeRoom[],
  connectFailure: null as Error | null,
  microphoneFailure: null as Error | null,
  microphoneOpenings: 0,
  alreadyInRoom: [] as FakeRemote[],
};

export function resetFakeMedia(): void {
  Object.assign(fakeMedia, {
    rooms: [],
    connectFailure: null,
    microphoneFailure: null,
    microphoneOpenings: 0,
    alreadyInRoom: [],
  });
}

export function lastRoom(): FakeRoom {
  const room = fakeMedia.rooms.at(-1);
  if (!room) throw new Error('No room was created.');
  return room;
}

export function createMediaRoom(): MediaRoom {
  const room = new FakeRoom();
  fakeMedia.rooms.push(room);
  return room;
}

export function openMicrophone(): Promise<LocalAudio> {
  fakeMedia.microphoneOpenings += 1;
  if (fakeMedia.microphoneFailure) return Promise.reject(fakeMedia.microphoneFailure);
  return Promise.resolve(new FakeAudio());
}
