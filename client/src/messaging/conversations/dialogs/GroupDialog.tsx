// The page's people dialog: a new group from the friends panel, or more people for the conversation
// shown in the centre (a direct conversation then becomes a group of its own).
import { useMemo, useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { TranslationKey } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { useConversationStore } from '../../../core/stores/conversationStore';
import { useFriendsStore } from '../../../core/stores/friendsStore';
import { useServerStore } from '../../../core/stores/serverStore';
import { Button, Dialog, TextField } from '../../../core/ui';
import { useGroupDialogStore } from '../groupDialogStore';
import type { GroupDialog as GroupDialogRequest } from '../groupDialogStore';
import { FriendPicker } from './FriendPicker';
import { addPeople, createGroup, GROUP_NAME_MAX } from './groupFlows';
import { pickableFriends } from './pickableFriends';
import './dialogs.css';

const FORM_ID = 'group-dialog-form';

interface DialogTexts {
  title: TranslationKey;
  description: TranslationKey;
  confirm: TranslationKey;
}

const CREATE_TEXTS: DialogTexts = {
  title: 'app.page.groupModal.title',
  description: 'app.page.groupModal.description',
  confirm: 'app.page.groupModal.confirm',
};
const DIRECT_TO_GROUP_TEXTS: DialogTexts = {
  title: 'social.conversationCenter.modal.directToGroupTitle',
  description: 'social.conversationCenter.modal.directToGroupDescription',
  confirm: 'social.conversationCenter.modal.directToGroupConfirm',
};
const ADD_TO_GROUP_TEXTS: DialogTexts = {
  title: 'social.conversationCenter.modal.groupAddMembersTitle',
  description: 'social.conversationCenter.modal.groupAddMembersDescription',
  confirm: 'social.conversationCenter.modal.groupAddMembersConfirm',
};

const NO_MEMBERS: ReadonlySet<string> = new Set();

function textsFor(
  request: GroupDialogRequest | null,
  conversation: ConversationSummary | undefined,
): DialogTexts {
  if (request?.kind !== 'addPeople') return CREATE_TEXTS;
  return conversation?.type === 'group' ? ADD_TO_GROUP_TEXTS : DIRECT_TO_GROUP_TEXTS;
}

export function GroupDialog() {
  const { t, compare, formatNumber } = useTranslation();
  const request = useGroupDialogStore((state) => state.dialog);
  const close = useGroupDialogStore((state) => state.close);
  // The request the form was filled for; kept while the dialog fades out after closing.
  const [formFor, setFormFor] = useState<GroupDialogRequest | null>(null);
  const [picked, setPicked] = useState<ReadonlySet<string>>(NO_MEMBERS);
  const [name, setName] = useState('');
  const [saving, setSaving] = useState(false);
  const conversation = useConversationStore((state) =>
    formFor?.kind === 'addPeople' ? state.summaries[formFor.conversationId] : undefined,
  );
  const friends = useFriendsStore((state) => state.friends);
  const servers = useServerStore((state) => state.servers);
  const serverMembers = useServerStore((state) => state.members);

  if (request !== null && request !== formFor) {
    const target =
      request.kind === 'addPeople'
        ? useConversationStore.getState().summaries[request.conversationId]
        : undefined;
    setFormFor(request);
    setPicked(NO_MEMBERS);
    setName(target?.type === 'group' ? (target.name ?? '') : '');
  }

  const candidates = useMemo(
    () =>
      pickableFriends(
        friends,
        conversation ? new Set(conversation.members.map((member) => member.userId)) : NO_MEMBERS,
        servers,
        serverMembers,
        compare,
      ),
    [friends, conversation, servers, serverMembers, compare],
  );
  const chosen = candidates.filter((friend) => picked.has(friend.userId)).map((f) => f.userId);
  const texts = textsFor(formFor, conversation);

  const requestClose = () => {
    if (!saving) close();
  };

  const confirm = async () => {
    if (saving || chosen.length === 0) return;
    // The conversation went away while the dialog was open: there is nothing to add people to.
    if (formFor?.kind === 'addPeople' && !conversation) return;
    setSaving(true);
    const done = conversation
      ? await addPeople(conversation, chosen, name)
      : await createGroup(chosen, name);
    setSaving(false);
    if (done) close();
  };

  const toggle = (userId: string, on: boolean) => {
    setPicked((current) => {
      const next = new Set(current);
      if (on) next.add(userId);
      else next.delete(userId);
      return next;
    });
  };

  return (
    <Dialog
      open={request !== null}
      onClose={requestClose}
      kicker={t('social.groupPicker.kicker')}
      title={t(texts.title)}
      description={t(texts.description)}
      dismissible={!saving}
      testId="group-dialog"
      footer={
        <>
          <Button variant="ghost" onClick={requestClose} disabled={saving}>
            {t('common.cancel')}
          </Button>
          <Button
            variant="primary"
            type="submit"
            form={FORM_ID}
            busy={saving}
            disabled={chosen.length === 0}
            data-testid="group-dialog-confirm"
          >
            {saving ? t('social.groupPicker.saving') : t(texts.confirm)}
          </Button>
        </>
      }
    >
      <form
        id={FORM_ID}
        className="group-dialog"
        onSubmit={(event) => {
          event.preventDefault();
          void confirm();
        }}
      >
        <fieldset className="group-dialog__people" disabled={saving}>
          <legend className="group-dialog__legend">
            <span className="kicker">{t('social.groupPicker.friendsKicker')}</span>
            <span className="group-dialog__heading">{t('social.groupPicker.peopleTitle')}</span>
            <span className="group-dialog__count" data-testid="group-dialog-count">
              {t('social.groupPicker.selectedCount', { count: formatNumber(chosen.length) })}
            </span>
          </legend>
          <FriendPicker friends={candidates} picked={picked} onToggle={toggle} disabled={saving} />
        </fieldset>
        <TextField
          label={t('social.groupPicker.nameTitle')}
          hint={t('social.groupPicker.optionalKicker')}
          placeholder={t('social.groupPicker.namePlaceholder')}
          value={name}
          maxLength={GROUP_NAME_MAX}
          disabled={saving}
          onValueChange={setName}
        />
      </form>
    </Dialog>
  );
}
