import { useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { ConversationSummary } from '../../../core/records';
import { Button, Dialog, TextField } from '../../../core/ui';
import { GROUP_NAME_MAX, renameGroup } from './groupFlows';
import './dialogs.css';

const FORM_ID = 'rename-group-form';

export interface RenameGroupDialogProps {
  group: ConversationSummary;
  open: boolean;
  onClose: () => void;
}

/** A new name for a group the user owns; it opens with the current one. */
export function RenameGroupDialog({ group, open, onClose }: RenameGroupDialogProps) {
  const { t } = useTranslation();
  const [name, setName] = useState(group.name ?? '');
  const [openedWith, setOpenedWith] = useState(false);
  const [saving, setSaving] = useState(false);
  const trimmed = name.trim();

  if (open !== openedWith) {
    setOpenedWith(open);
    if (open) setName(group.name ?? '');
  }

  const requestClose = () => {
    if (!saving) onClose();
  };

  const submit = async () => {
    if (saving || trimmed === '') return;
    setSaving(true);
    const done = await renameGroup(group.id, trimmed);
    setSaving(false);
    if (done) onClose();
  };

  return (
    <Dialog
      open={open}
      onClose={requestClose}
      kicker={t('social.rename.kicker')}
      title={t('social.rename.title')}
      description={t('social.rename.body')}
      dismissible={!saving}
      size="sm"
      testId="rename-group-dialog"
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
            disabled={trimmed === ''}
            data-testid="rename-group-submit"
          >
            {saving ? t('social.rename.saving') : t('social.rename.submit')}
          </Button>
        </>
      }
    >
      <form
        id={FORM_ID}
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <TextField
          autoFocus
          label={t('social.rename.heading')}
          placeholder={t('social.rename.placeholder')}
          value={name}
          maxLength={GROUP_NAME_MAX}
          disabled={saving}
          onValueChange={setName}
        />
      </form>
    </Dialog>
  );
}
