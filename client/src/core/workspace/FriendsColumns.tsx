import { ConversationCentre } from '../../messaging/conversations/centre/ConversationCentre';
import { useConversationSelection } from '../../messaging/conversations/centre/useConversationSelection';
import { ConversationInbox } from '../../messaging/conversations/inbox/ConversationInbox';
import { FriendsPanel } from '../../messaging/friends/FriendsPanel';
import { SidebarColumn } from './SidebarColumn';

/** The home space: conversations, the one selected, and the friends panel. */
export function FriendsColumns() {
  useConversationSelection();
  return (
    <>
      <aside
        className="workspace__column workspace__column--side"
        data-testid="conversation-column"
      >
        <ConversationInbox />
      </aside>
      <main className="workspace__column workspace__column--centre" data-testid="centre-column">
        <ConversationCentre />
      </main>
      <SidebarColumn testId="friends-column">
        <FriendsPanel />
      </SidebarColumn>
    </>
  );
}
