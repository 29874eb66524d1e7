// The conversation timeline as the conversation centre runs it: opened (newest page, hub group) and
// shown, without the composer, as the channel timeline is measured without its own.
import { ConversationTimeline } from '../src/messaging/conversations/messages/ConversationTimeline';
import { useConversationOpening } from '../src/messaging/conversations/messages/useConversationOpening';

export function ConversationUnderTest({ conversationId }: { conversationId: string }) {
  useConversationOpening(conversationId);
  return <ConversationTimeline conversationId={conversationId} lead={null} />;
}
