// The servers the user belongs to, each server's loaded data, and which server and channel are shown.
import { create } from 'zustand';
import type {
  Channel,
  ChannelCategory,
  MemberDirectoryPage,
  Presence,
  Role,
  Server,
  ServerCommand,
  ServerMember,
  UserProfileFields,
} from '../records';
import { mapItems, mapValues, mergeGiven, upsertBy, withKey, withoutKey } from './keyedMaps';
import type { KeyedMap } from './keyedMaps';

export interface MemberDirectoryState {
  nextCursor: string | null;
  loading: boolean;
}

/** The member fields a moderator's action changes on one member. */
type MemberModerationFields = Partial<
  Pick<ServerMember, 'roleIds' | 'isMuted' | 'isTextMuted' | 'timedOutUntil' | 'mentionsEnabled'>
>;

export interface ServerState {
  servers: Server[];
  activeServerId: string | null;
  categories: KeyedMap<ChannelCategory[]>;
  channels: KeyedMap<Channel[]>;
  members: KeyedMap<ServerMember[]>;
  memberDirectory: KeyedMap<ServerMember[]>;
  memberDirectoryState: KeyedMap<MemberDirectoryState>;
  roles: KeyedMap<Role[]>;
  commands: KeyedMap<ServerCommand[]>;
  /** The channel shown in the centre, text or voice. */
  activeChannelId: string | null;
  /** The last text channel shown, the way back from a voice channel. */
  activeTextChannelId: string | null;

  setServers: (servers: Server[]) => void;
  addServer: (server: Server) => void;
  /** Replaces the entry with the same id; nothing when absent. */
  updateServer: (server: Server) => void;
  removeServer: (serverId: string) => void;
  /** Selects the server and its first loaded text channel (none while its channels are unloaded). */
  setActiveServer: (serverId: string | null) => void;
  setCategories: (serverId: string, categories: ChannelCategory[]) => void;
  addCategory: (category: ChannelCategory) => void;
  setChannels: (serverId: string, channels: Channel[]) => void;
  addChannel: (channel: Channel) => void;
  setMembers: (serverId: string, members: ServerMember[]) => void;
  setRoles: (serverId: string, roles: Role[]) => void;
  setCommands: (serverId: string, commands: ServerCommand[]) => void;
  setMemberDirectoryPage: (serverId: string, page: MemberDirectoryPage) => void;
  /** Merges by user id: a listed member is replaced in place, a new one appended. */
  appendMemberDirectoryPage: (serverId: string, page: MemberDirectoryPage) => void;
  setMemberDirectoryLoading: (serverId: string, loading: boolean) => void;
  updateMemberRoles: (serverId: string, userId: string, roleIds: string[]) => void;
  updateMemberMute: (serverId: string, userId: string, isMuted: boolean) => void;
  updateMemberTextMute: (serverId: string, userId: string, isTextMuted: boolean) => void;
  updateMemberTimeout: (serverId: string, userId: string, timedOutUntil: string | null) => void;
  updateMemberMentionsEnabled: (serverId: string, userId: string, mentionsEnabled: boolean) => void;
  /** In every server. */
  updateMemberStatus: (userId: string, status: Presence) => void;
  /** In every server. */
  updateMemberProfile: (userId: string, fields: UserProfileFields) => void;
  setActiveChannel: (channelId: string | null) => void;
  setActiveTextChannel: (channelId: string | null) => void;
  reset: () => void;
}

type ServerData = Pick<
  ServerState,
  | 'servers'
  | 'activeServerId'
  | 'categories'
  | 'channels'
  | 'members'
  | 'memberDirectory'
  | 'memberDirectoryState'
  | 'roles'
  | 'commands'
  | 'activeChannelId'
  | 'activeTextChannelId'
>;

const initialState = (): ServerData => ({
  servers: [],
  activeServerId: null,
  categories: {},
  channels: {},
  members: {},
  memberDirectory: {},
  memberDirectoryState: {},
  roles: {},
  commands: {},
  activeChannelId: null,
  activeTextChannelId: null,
});

const byUserId = (member: ServerMember) => member.userId;

export function firstTextChannelId(channels: readonly Channel[] | undefined): string | null {
  return channels?.find((channel) => channel.type === 'text')?.id ?? null;
}

function patchMember(
  list: ServerMember[],
  userId: string,
  change: (member: ServerMember) => ServerMember,
): ServerMember[] {
  return mapItems(list, (member) => (member.userId === userId ? change(member) : member));
}

export const useServerStore = create<ServerState>()((set, get) => {
  /** One member's entry in the member list and the directory of one server. */
  const updateServerMember = (serverId: string, userId: string, fields: MemberModerationFields) => {
    const state = get();
    const change = (member: ServerMember) => mergeGiven(member, fields);
    const patch: Partial<ServerData> = {};
    const members = state.members[serverId];
    if (members)
      patch.members = withKey(state.members, serverId, patchMember(members, userId, change));
    const directory = state.memberDirectory[serverId];
    if (directory)
      patch.memberDirectory = withKey(
        state.memberDirectory,
        serverId,
        patchMember(directory, userId, change),
      );
    if (Object.keys(patch).length > 0) set(patch);
  };

  /** One user's entries in the member lists and directories of every server. */
  const updateEverywhere = (userId: string, change: (member: ServerMember) => ServerMember) => {
    const state = get();
    const members = mapValues(state.members, (list) => patchMember(list, userId, change));
    const memberDirectory = mapValues(state.memberDirectory, (list) =>
      patchMember(list, userId, change),
    );
    if (members !== state.members || memberDirectory !== state.memberDirectory)
      set({ members, memberDirectory });
  };

  return {
    ...initialState(),

    setServers: (servers) => {
      set({ servers });
    },

    addServer: (server) => {
      set({ servers: [...get().servers, server] });
    },

    updateServer: (server) => {
      const { servers } = get();
      if (!servers.some((entry) => entry.id === server.id)) return;
      set({ servers: servers.map((entry) => (entry.id === server.id ? server : entry)) });
    },

    removeServer: (serverId) => {
      const state = get();
      const patch: Partial<ServerData> = {
        servers: state.servers.filter((server) => server.id !== serverId),
        categories: withoutKey(state.categories, serverId),
        channels: withoutKey(state.channels, serverId),
        members: withoutKey(state.members, serverId),
        memberDirectory: withoutKey(state.memberDirectory, serverId),
        memberDirectoryState: withoutKey(state.memberDirectoryState, serverId),
        roles: withoutKey(state.roles, serverId),
        commands: withoutKey(state.commands, serverId),
      };
      if (state.activeServerId === serverId) {
        patch.activeServerId = null;
        patch.activeChannelId = null;
        patch.activeTextChannelId = null;
      }
      set(patch);
    },

    setActiveServer: (serverId) => {
      const firstText = serverId === null ? null : firstTextChannelId(get().channels[serverId]);
      set({ activeServerId: serverId, activeChannelId: firstText, activeTextChannelId: firstText });
    },

    setCategories: (serverId, categories) => {
      set({ categories: withKey(get().categories, serverId, categories) });
    },

    addCategory: (category) => {
      const list = get().categories[category.serverId] ?? [];
      set({ categories: withKey(get().categories, category.serverId, [...list, category]) });
    },

    setChannels: (serverId, channels) => {
      set({ channels: withKey(get().channels, serverId, channels) });
    },

    addChannel: (channel) => {
      const list = get().channels[channel.serverId] ?? [];
      set({ channels: withKey(get().channels, channel.serverId, [...list, channel]) });
    },

    setMembers: (serverId, members) => {
      set({ members: withKey(get().members, serverId, members) });
    },

    setRoles: (serverId, roles) => {
      set({ roles: withKey(get().roles, serverId, roles) });
    },

    setCommands: (serverId, commands) => {
      set({ commands: withKey(get().commands, serverId, commands) });
    },

    setMemberDirectoryPage: (serverId, page) => {
      const state = get();
      set({
        memberDirectory: withKey(state.memberDirectory, serverId, page.members),
        memberDirectoryState: withKey(state.memberDirectoryState, serverId, {
          nextCursor: page.nextCursor,
          loading: false,
        }),
      });
    },

    appendMemberDirectoryPage: (serverId, page) => {
      const state = get();
      const merged = page.members.reduce(
        (list, member) => upsertBy(list, member, byUserId),
        state.memberDirectory[serverId] ?? [],
      );
      set({
        memberDirectory: withKey(state.memberDirectory, serverId, merged),
        memberDirectoryState: withKey(state.memberDirectoryState, serverId, {
          nextCursor: page.nextCursor,
          loading: false,
        }),
      });
    },

    setMemberDirectoryLoading: (serverId, loading) => {
      const state = get();
      const nextCursor = state.memberDirectoryState[serverId]?.nextCursor ?? null;
      set({
        memberDirectoryState: withKey(state.memberDirectoryState, serverId, {
          nextCursor,
          loading,
        }),
      });
    },

    updateMemberRoles: (serverId, userId, roleIds) => {
      updateServerMember(serverId, userId, { roleIds });
    },

    updateMemberMute: (serverId, userId, isMuted) => {
      updateServerMember(serverId, userId, { isMuted });
    },

    updateMemberTextMute: (serverId, userId, isTextMuted) => {
      updateServerMember(serverId, userId, { isTextMuted });
    },

    updateMemberTimeout: (serverId, userId, timedOutUntil) => {
      updateServerMember(serverId, userId, { timedOutUntil });
    },

    updateMemberMentionsEnabled: (serverId, userId, mentionsEnabled) => {
      updateServerMember(serverId, userId, { mentionsEnabled });
    },

    updateMemberStatus: (userId, status) => {
      updateEverywhere(userId, (member) =>
        member.status === status ? member : { ...member, status },
      );
    },

    updateMemberProfile: (userId, fields) => {
      updateEverywhere(userId, (member) =>
        mergeGiven(member, {
          displayName: fields.displayName,
          avatarUrl: fields.avatarUrl,
          username: fields.username,
        }),
      );
    },

    setActiveChannel: (activeChannelId) => {
      set({ activeChannelId });
    },

    setActiveTextChannel: (activeTextChannelId) => {
      set({ activeTextChannelId });
    },

    reset: () => {
      set(initialState());
    },
  };
});
