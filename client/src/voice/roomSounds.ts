// The join and leave sounds of a voice room. Each sound is preloaded once; every play is a clone of
// it, so overlapping plays do not cut each other off.
import { useSettingsStore } from '../core/stores/settingsStore';

export type RoomSound = 'join' | 'leave';

const SOUND_FILES: Readonly<Record<RoomSound, string>> = {
  join: 'sounds/voice/join.wav',
  leave: 'sounds/voice/out.wav',
};

let preloaded: Partial<Record<RoomSound, HTMLAudioElement>> = {};
// Playing clones stay referenced until they end, so they are not collected mid-sound.
const playing = new Set<HTMLAudioElement>();

function soundElement(sound: RoomSound): HTMLAudioElement {
  let element = preloaded[sound];
  if (!element) {
    element = new Audio(`${import.meta.env.BASE_URL}${SOUND_FILES[sound]}`);
    element.preload = 'auto';
    preloaded = { ...preloaded, [sound]: element };
  }
  return element;
}

/** Loads both sounds ahead of their first play. */
export function preloadRoomSounds(): void {
  soundElement('join');
  soundElement('leave');
}

/** Plays at the room-effects volume; a sound the page may not play is skipped. */
export function playRoomSound(sound: RoomSound): void {
  const clone = soundElement(sound).cloneNode() as HTMLAudioElement;
  clone.volume = useSettingsStore.getState().roomSoundEffectsVolume / 100;
  playing.add(clone);
  const release = () => {
    playing.delete(clone);
  };
  clone.addEventListener('ended', release, { once: true });
  clone.addEventListener('error', release, { once: true });
  Promise.resolve()
    .then(() => clone.play())
    .catch(release);
}
