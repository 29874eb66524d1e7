// The voice session as the views see it: where the user is connected, who is in each room, the
// microphone and connection state, screen shares and cameras. The voice engine drives it.
import { create } from 'zustand';
import type {
  CameraRecord,
  ConnectionQuality,
  ScreenSharePreferences,
  ScreenShareRecord,
  VoiceParticipant,
  VoiceRoomHandle,
  VoiceScope,
} from '../records';
import {
  mapItems,
  mapValues,
  mergeGiven,
  moveToEndBy,
  removeBy,
  upsertBy,
  withKey,
} from './keyedMaps';
import type { KeyedMap } from './keyedMaps';
import { screenShareContentHint } from './screenShareHint';

export type VoiceParticipantChanges = Partial<Omit<VoiceParticipant, 'userId'>>;

export interface VoiceProfileFields {
  displayName?: string;
  avatarUrl?: string | null;
}

export type ScreenShareChoices = Partial<Omit<ScreenSharePreferences, 'contentHint'>>;

export interface VoiceState {
  activeScope: VoiceScope | null;
  activeChannelId: string | null;
  activeConversationId: string | null;
  room: VoiceRoomHandle | null;
  /** The room the user is in. */
  participants: VoiceParticipant[];
  /** Who is in each voice channel, whether or not the user is there. */
  channelParticipants: KeyedMap<VoiceParticipant[]>;
  /** Who is in each conversation call. */
  conversationParticipants: KeyedMap<VoiceParticipant[]>;
  isMuted: boolean;
  canPublishMicrophone: boolean;
  canShareScreen: boolean;
  manualMutePreference: boolean;
  pushToTalkPressed: boolean;
  isDeafened: boolean;
  connecting: boolean;
  connectionQuality: ConnectionQuality;
  screenShares: ScreenShareRecord[];
  /** Whose stream the centre shows; only while that user still has a share. */
  activeScreenShareUserId: string | null;
  screenShareStarting: boolean;
  screenShareModalOpen: boolean;
  screenSharePreferences: ScreenSharePreferences;
  cameraTracks: CameraRecord[];
  localCameraEnabled: boolean;
  cameraStarting: boolean;

  setRoom: (room: VoiceRoomHandle | null) => void;
  /** A channel clears the conversation; null clears the channel scope. */
  setActiveChannel: (channelId: string | null) => void;
  /** A conversation clears the channel; null clears the conversation scope. */
  setActiveConversation: (conversationId: string | null) => void;
  setParticipants: (participants: VoiceParticipant[]) => void;
  /** Each listed channel gets its list from the map, or an empty one. */
  setChannelParticipantsSnapshot: (
    channelIds: string[],
    participants: KeyedMap<VoiceParticipant[]>,
  ) => void;
  setConversationParticipantsSnapshot: (
    conversationIds: string[],
    participants: KeyedMap<VoiceParticipant[]>,
  ) => void;
  updateUserProfile: (userId: string, fields: VoiceProfileFields) => void;
  updateParticipant: (userId: string, changes: VoiceParticipantChanges) => void;
  /** Replaces the user's entry and puts it at the end. */
  addParticipant: (participant: VoiceParticipant) => void;
  /** Also drops the user's screen shares. */
  removeParticipant: (userId: string) => void;
  upsertChannelParticipant: (channelId: string, participant: VoiceParticipant) => void;
  removeChannelParticipant: (channelId: string, userId: string) => void;
  upsertConversationParticipant: (conversationId: string, participant: VoiceParticipant) => void;
  removeConversationParticipant: (conversationId: string, userId: string) => void;
  setMuted: (isMuted: boolean) => void;
  setSessionPublishCapabilities: (capabilities: {
    canPublishMicrophone: boolean;
    canShareScreen: boolean;
  }) => void;
  setManualMutePreference: (manualMutePreference: boolean) => void;
  setPushToTalkPressed: (pushToTalkPressed: boolean) => void;
  setDeafened: (isDeafened: boolean) => void;
  setConnecting: (connecting: boolean) => void;
  setConnectionQuality: (connectionQuality: ConnectionQuality) => void;
  /** Clears the viewed stream when its owner no longer shares. */
  setScreenShares: (screenShares: ScreenShareRecord[]) => void;
  setActiveScreenShareUserId: (userId: string | null) => void;
  setScreenShareStarting: (starting: boolean) => void;
  setScreenShareModalOpen: (open: boolean) => void;
  /** Stores the choices with the content hint that fits them. */
  setScreenSharePreferences: (choices: ScreenShareChoices) => void;
  /** Turns the local camera flag off when no local camera remains. */
  setCameraTracks: (cameraTracks: CameraRecord[]) => void;
  setLocalCameraEnabled: (enabled: boolean) => void;
  setCameraStarting: (starting: boolean) => void;
  /** Every field back to its initial value except who is in which channel or call. */
  resetConnection: () => void;
  /** Every field back to its initial value. */
  resetAll: () => void;
}

type VoiceData = {
  [
    K in keyof VoiceState as VoiceState[K] extends (...args: never[]) => unknown ? never : K
  ]: VoiceState[K];
};

type ConnectionData = Omit<VoiceData, 'channelParticipants' | 'conversationParticipants'>;

export const DEFAULT_SCREEN_SHARE_PREFERENCES: ScreenSharePreferences = {
  resolution: '1080p',
  frameRate: 30,
  includeAudio: false,
  contentHint: 'text',
};

const initialConnection = (): ConnectionData => ({
  activeScope: null,
  activeChannelId: null,
  activeConversationId: null,
  room: null,
  participants: [],
  isMuted: false,
  canPublishMicrophone: false,
  canShareScreen: false,
  manualMutePreference: false,
  pushToTalkPressed: false,
  isDeafened: false,
  connecting: false,
  connectionQuality: 'unknown',
  screenShares: [],
  activeScreenShareUserId: null,
  screenShareStarting: false,
  screenShareModalOpen: false,
  screenSharePreferences: { ...DEFAULT_SCREEN_SHARE_PREFERENCES },
  cameraTracks: [],
  localCameraEnabled: false,
  cameraStarting: false,
});

const initialState = (): VoiceData => ({
  ...initialConnection(),
  channelParticipants: {},
  conversationParticipants: {},
});

const byUserId = (participant: VoiceParticipant) => participant.userId;

function snapshotLists(
  current: KeyedMap<VoiceParticipant[]>,
  ids: string[],
  lists: KeyedMap<VoiceParticipant[]>,
): KeyedMap<VoiceParticipant[]> {
  const next = { ...current };
  for (const id of ids) next[id] = lists[id] ?? [];
  return next;
}

function changeList(
  map: KeyedMap<VoiceParticipant[]>,
  id: string,
  change: (list: VoiceParticipant[]) => VoiceParticipant[],
): KeyedMap<VoiceParticipant[]> {
  const current = map[id] ?? [];
  const next = change(current);
  return next === current ? map : withKey(map, id, next);
}

function withProfile(
  list: VoiceParticipant[],
  userId: string,
  fields: VoiceProfileFields,
): VoiceParticipant[] {
  return mapItems(list, (participant) =>
    participant.userId === userId
      ? mergeGiven(participant, { displayName: fields.displayName, avatarUrl: fields.avatarUrl })
      : participant,
  );
}

export const useVoiceStore = create<VoiceState>()((set, get) => {
  /**
   * Applies one change to `participants` and the same change to the active room's list in the
   * channel or conversation map, so both always show the same people.
   */
  const changeParticipants = (
    change: (list: VoiceParticipant[]) => VoiceParticipant[],
    extra: Partial<VoiceData> = {},
  ) => {
    const state = get();
    const patch: Partial<VoiceData> = { participants: change(state.participants), ...extra };
    if (state.activeScope === 'channel' && state.activeChannelId !== null)
      patch.channelParticipants = changeList(
        state.channelParticipants,
        state.activeChannelId,
        change,
      );
    if (state.activeScope === 'conversation' && state.activeConversationId !== null)
      patch.conversationParticipants = changeList(
        state.conversationParticipants,
        state.activeConversationId,
        change,
      );
    set(patch);
  };

  return {
    ...initialState(),

    setRoom: (room) => {
      set({ room });
    },

    setActiveChannel: (channelId) => {
      if (channelId !== null) {
        set({ activeScope: 'channel', activeChannelId: channelId, activeConversationId: null });
        return;
      }
      set((state) => ({
        activeChannelId: null,
        activeScope: state.activeScope === 'channel' ? null : state.activeScope,
      }));
    },

    setActiveConversation: (conversationId) => {
      if (conversationId !== null) {
        set({
          activeScope: 'conversation',
          activeConversationId: conversationId,
          activeChannelId: null,
        });
        return;
      }
      set((state) => ({
        activeConversationId: null,
        activeScope: state.activeScope === 'conversation' ? null : state.activeScope,
      }));
    },

    setParticipants: (participants) => {
      changeParticipants(() => participants);
    },

    setChannelParticipantsSnapshot: (channelIds, participants) => {
      set({
        channelParticipants: snapshotLists(get().channelParticipants, channelIds, participants),
      });
    },

    setConversationParticipantsSnapshot: (conversationIds, participants) => {
      set({
        conversationParticipants: snapshotLists(
          get().conversationParticipants,
          conversationIds,
          participants,
        ),
      });
    },

    updateUserProfile: (userId, fields) => {
      const state = get();
      set({
        participants: withProfile(state.participants, userId, fields),
        channelParticipants: mapValues(state.channelParticipants, (list) =>
          withProfile(list, userId, fields),
        ),
        conversationParticipants: mapValues(state.conversationParticipants, (list) =>
          withProfile(list, userId, fields),
        ),
        screenShares: mapItems(state.screenShares, (share) =>
          share.userId === userId ? mergeGiven(share, { displayName: fields.displayName }) : share,
        ),
      });
    },

    updateParticipant: (userId, changes) => {
      changeParticipants((list) =>
        mapItems(list, (participant) =>
          participant.userId === userId ? mergeGiven(participant, changes) : participant,
        ),
      );
    },

    addParticipant: (participant) => {
      changeParticipants((list) => moveToEndBy(list, participant, byUserId));
    },

    removeParticipant: (userId) => {
      const state = get();
      changeParticipants((list) => removeBy(list, userId, byUserId), {
        screenShares: state.screenShares.filter((share) => share.userId !== userId),
        activeScreenShareUserId:
          state.activeScreenShareUserId === userId ? null : state.activeScreenShareUserId,
      });
    },

    upsertChannelParticipant: (channelId, participant) => {
      set({
        channelParticipants: changeList(get().channelParticipants, channelId, (list) =>
          upsertBy(list, participant, byUserId),
        ),
      });
    },

    removeChannelParticipant: (channelId, userId) => {
      set({
        channelParticipants: changeList(get().channelParticipants, channelId, (list) =>
          removeBy(list, userId, byUserId),
        ),
      });
    },

    upsertConversationParticipant: (conversationId, participant) => {
      set({
        conversationParticipants: changeList(
          get().conversationParticipants,
          conversationId,
          (list) => upsertBy(list, participant, byUserId),
        ),
      });
    },

    removeConversationParticipant: (conversationId, userId) => {
      set({
        conversationParticipants: changeList(
          get().conversationParticipants,
          conversationId,
          (list) => removeBy(list, userId, byUserId),
        ),
      });
    },

    setMuted: (isMuted) => {
      set({ isMuted });
    },

    setSessionPublishCapabilities: ({ canPublishMicrophone, canShareScreen }) => {
      set({ canPublishMicrophone, canShareScreen });
    },

    setManualMutePreference: (manualMutePreference) => {
      set({ manualMutePreference });
    },

    setPushToTalkPressed: (pushToTalkPressed) => {
      set({ pushToTalkPressed });
    },

    setDeafened: (isDeafened) => {
      set({ isDeafened });
    },

    setConnecting: (connecting) => {
      set({ connecting });
    },

    setConnectionQuality: (connectionQuality) => {
      set({ connectionQuality });
    },

    setScreenShares: (screenShares) => {
      const { activeScreenShareUserId } = get();
      const stillSharing = screenShares.some((share) => share.userId === activeScreenShareUserId);
      set({
        screenShares,
        activeScreenShareUserId: stillSharing ? activeScreenShareUserId : null,
      });
    },

    setActiveScreenShareUserId: (activeScreenShareUserId) => {
      set({ activeScreenShareUserId });
    },

    setScreenShareStarting: (screenShareStarting) => {
      set({ screenShareStarting });
    },

    setScreenShareModalOpen: (screenShareModalOpen) => {
      set({ screenShareModalOpen });
    },

    setScreenSharePreferences: (choices) => {
      const current = get().screenSharePreferences;
      const resolution = choices.resolution ?? current.resolution;
      const frameRate = choices.frameRate ?? current.frameRate;
      set({
        screenSharePreferences: {
          resolution,
          frameRate,
          includeAudio: choices.includeAudio ?? current.includeAudio,
          contentHint: screenShareContentHint(resolution, frameRate),
        },
      });
    },

    setCameraTracks: (cameraTracks) => {
      const hasLocal = cameraTracks.some((record) => record.isLocal);
      set({ cameraTracks, localCameraEnabled: hasLocal && get().localCameraEnabled });
    },

    setLocalCameraEnabled: (localCameraEnabled) => {
      set({ localCameraEnabled });
    },

    setCameraStarting: (cameraStarting) => {
      set({ cameraStarting });
    },

    resetConnection: () => {
      set(initialConnection());
    },

    resetAll: () => {
      set(initialState());
    },
  };
});
