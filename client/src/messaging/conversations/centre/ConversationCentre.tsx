// The centre of the friends workspace: the selected conversation or draft with its people, its call
// and its messages, or an invitation to pick one.
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';
import { CentreEmptyState } from './CentreEmptyState';
import { centreSubject } from './conversationSelection';
import { ConversationView } from './ConversationView';
import './ConversationCentre.css';

export function ConversationCentre() {
  const summaries = useConversationStore((state) => state.summaries);
  const selectedConversationId = useWorkspaceStore((state) => state.selectedConversationId);
  const selectedDirectContact = useWorkspaceStore((state) => state.selectedDirectContact);
  const subject = centreSubject({ selectedConversationId, selectedDirectContact }, summaries);
  return subject ? <ConversationView subject={subject} /> : <CentreEmptyState />;
}
