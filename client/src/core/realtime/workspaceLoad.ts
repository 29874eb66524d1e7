// The data step of the first workspace load: everything the workspace shows first, loaded in
// parallel, then the hub. The views decide what to open with the answer.
import { conversationApi } from '../api/conversationApi';
import { friendsApi } from '../api/friendsApi';
import { notificationApi } from '../api/notificationApi';
import { serverApi } from '../api/serverApi';
import type {
  ConversationSummary,
  FriendsOverview,
  NotificationCenterSnapshot,
  Server,
  VoiceParticipant,
} from '../records';
import { useConversationStore } from '../stores/conversationStore';
import { useFriendsStore } from '../stores/friendsStore';
import { useNotificationStore } from '../stores/notificationStore';
import { useServerStore } from '../stores/serverStore';
import { voiceParticipantFromEntry } from '../stores/voiceParticipants';
import { useVoiceStore } from '../stores/voiceStore';
import { startSignalR } from './hub';

export interface WorkspaceData {
  servers: Server[];
  conversations: ConversationSummary[];
}

const EMPTY_CENTER: NotificationCenterSnapshot = {
  notifications: [],
  channelTagCounts: {},
  unreadCount: 0,
};

const EMPTY_OVERVIEW: FriendsOverview = {
  friends: [],
  incomingRequests: [],
  outgoingRequests: [],
  blockedUsers: [],
  blockedByUsers: [],
};

async function orFallback<T>(load: Promise<T>, fallback: T, what: string): Promise<T> {
  try {
    return await load;
  } catch (error) {
    console.warn(`[app] ${what} could not be loaded`, error);
    return fallback;
  }
}

/** Also the reload after a friend action: a failed load shows an empty overview. */
export async function loadFriendsOverview(): Promise<void> {
  const friends = useFriendsStore.getState();
  friends.setOverviewLoading(true);
  friends.applyOverview(
    await orFallback(friendsApi.getOverview(), EMPTY_OVERVIEW, 'the friends overview'),
  );
}

/** Who is in each conversation's call; a conversation whose list fails is left out. */
async function loadConversationCalls(conversations: ConversationSummary[]): Promise<void> {
  const lists = await Promise.all(
    conversations.map(async ({ id }): Promise<[string, VoiceParticipant[]] | null> => {
      try {
        const entries = await conversationApi.getVoiceParticipants(id);
        return [id, entries.map(voiceParticipantFromEntry)];
      } catch {
        return null;
      }
    }),
  );
  const loaded = lists.filter((entry) => entry !== null);
  useVoiceStore.getState().setConversationParticipantsSnapshot(
    loaded.map(([id]) => id),
    Object.fromEntries(loaded),
  );
}

async function loadConversations(): Promise<ConversationSummary[]> {
  const conversations = await orFallback(conversationApi.getAll(), [], 'the conversation list');
  useConversationStore.getState().setConversationSummaries(conversations);
  await loadConversationCalls(conversations);
  return conversations;
}

/**
 * Loads the servers, the notification centre, the friends overview and the conversations together,
 * stores them and starts the hub. Only a failed server list fails the load; the hub is then not
 * started and the connection banner offers the reconnect.
 */
export async function loadWorkspaceData(): Promise<WorkspaceData> {
  const [servers, center, , conversations] = await Promise.all([
    serverApi.getAll(),
    orFallback(notificationApi.getCenter(), EMPTY_CENTER, 'the notification centre'),
    loadFriendsOverview(),
    loadConversations(),
  ]);
  useNotificationStore.getState().applyCenterSnapshot(center);
  useServerStore.getState().setServers(servers);
  await startSignalR();
  return { servers, conversations };
}
