// Creating a group, adding people to a conversation and renaming a group. Each reports its own
// result and answers whether it worked, so a dialog closes only on success.
import { conversationApi } from '../../../core/api/conversationApi';
import { translate } from '../../../core/i18n';
import type { TranslationKey } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { describeError } from '../../../core/session/describeError';
import { reloadConversationVoiceParticipants } from '../../../core/stores/backgroundReloads';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useToastStore } from '../../../core/stores/toastStore';
import { useWorkspaceStore } from '../../../core/stores/workspaceStore';

/** Group names are at most this long. */
export const GROUP_NAME_MAX = 64;

/** The name to send: only one that says something. */
function nameField(name: string): { name?: string } {
  const trimmed = name.trim();
  return trimmed === '' ? {} : { name: trimmed };
}

function show(summary: ConversationSummary): void {
  useConversationStore.getState().upsertConversationSummary(summary);
  const workspace = useWorkspaceStore.getState();
  workspace.setActiveWorkspace('friends');
  workspace.setSelectedConversationId(summary.id);
}

async function attempt(request: () => Promise<void>, failureKey: TranslationKey): Promise<boolean> {
  try {
    await request();
    return true;
  } catch (error) {
    useToastStore.getState().error(describeError(error, failureKey));
    return false;
  }
}

export function createGroup(memberUserIds: string[], name: string): Promise<boolean> {
  return attempt(async () => {
    const summary = await conversationApi.createGroupConversation({
      memberUserIds,
      ...nameField(name),
    });
    show(summary);
    void reloadConversationVoiceParticipants(summary.id);
    useToastStore.getState().success(translate('app.page.groupCreated'));
  }, 'social.groupCreateFailed');
}

/** A direct conversation answers with a new group, which is then the one shown. */
export function addPeople(
  conversation: ConversationSummary,
  userIds: string[],
  name: string,
): Promise<boolean> {
  return attempt(async () => {
    const summary = await conversationApi.addMembers(conversation.id, {
      userIds,
      ...nameField(name),
    });
    show(summary);
    useToastStore
      .getState()
      .success(
        translate(
          conversation.type === 'direct'
            ? 'social.conversationCenter.directUpgradedToGroup'
            : 'social.conversationCenter.membersAdded',
        ),
      );
  }, 'social.addMembersFailed');
}

export function renameGroup(conversationId: string, name: string): Promise<boolean> {
  return attempt(async () => {
    const summary = await conversationApi.updateConversation(conversationId, name.trim());
    useConversationStore.getState().upsertConversationSummary(summary);
    useToastStore.getState().success(translate('social.conversationCenter.groupRenamed'));
  }, 'social.groupRenameFailed');
}
