// The hub group and the active conversation follow the conversation on screen.
import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { conversationApi } from '../../../core/api/conversationApi';
import { notificationApi } from '../../../core/api/notificationApi';
import { setLanguagePreference } from '../../../core/i18n';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { aSummary } from '../../../core/stores/fixtures.testkit';
import { resetSignedInStores } from '../../../core/stores/resetSignedInStores';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { ConversationMessages } from './ConversationMessages';

const groups = vi.hoisted(() => [] as string[]);
vi.mock('../../../core/realtime', () => ({
  joinConversation: (id: string) => {
    groups.push(`join ${id}`);
    return Promise.resolve();
  },
  leaveConversation: (id: string) => {
    groups.push(`leave ${id}`);
    return Promise.resolve();
  },
  sendTyping: () => Promise.resolve(),
  sendConversationTyping: () => Promise.resolve(),
}));

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  groups.length = 0;
  vi.spyOn(notificationApi, 'markRead').mockResolvedValue();
  vi.spyOn(conversationApi, 'getConversation').mockImplementation((id) =>
    Promise.resolve(aSummary({ id })),
  );
  vi.spyOn(conversationApi, 'getMessages').mockResolvedValue({
    messages: [],
    hasMore: false,
    oldestId: null,
  });
  vi.spyOn(conversationApi, 'getVoiceParticipants').mockResolvedValue([]);
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

/** The centre shows the selected conversation. */
function SelectedConversation() {
  const conversationId = useWorkspaceStore((state) => state.selectedConversationId);
  return <ConversationMessages conversationId={conversationId} contact={null} lead={null} />;
}

it('leaves the group of the conversation it stops showing before joining the next', async () => {
  useWorkspaceStore.getState().setSelectedConversationId('dm1');
  const root = await mountInDocument(<SelectedConversation />);
  expect(root.querySelector('[data-testid="conversation-composer"]')).not.toBeNull();
  await act(async () => {
    useWorkspaceStore.getState().setSelectedConversationId('dm2');
    await Promise.resolve();
  });
  expect(groups).toEqual(['join dm1', 'leave dm1', 'join dm2']);
  expect(useConversationStore.getState().activeConversationId).toBe('dm2');
  unmountAll();
  expect(groups.at(-1)).toBe('leave dm2');
  expect(useConversationStore.getState().activeConversationId).toBeNull();
});
