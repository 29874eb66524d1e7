import { useState } from 'react';
import { serverApi } from '../api/serverApi';
import { useTranslation } from '../i18n';
import { describeError } from '../session/describeError';
import { useServerStore } from '../stores/serverStore';
import { useToastStore } from '../stores/toastStore';
import { Button, Dialog, TextField } from '../ui';
import { useCreateServerDialogStore } from './createServerDialogStore';
import { openServer } from './navigation';

const FORM_ID = 'create-server-form';

/** Names a new server, creates it and opens it. */
export function CreateServerDialog() {
  const { t } = useTranslation();
  const open = useCreateServerDialogStore((state) => state.open);
  const closeDialog = useCreateServerDialogStore((state) => state.closeDialog);
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const trimmed = name.trim();

  const close = () => {
    if (busy) return;
    setName('');
    closeDialog();
  };

  const create = async () => {
    if (trimmed === '' || busy) return;
    setBusy(true);
    try {
      const server = await serverApi.create(trimmed);
      useServerStore.getState().addServer(server);
      setName('');
      closeDialog();
      await openServer(server.id).catch((error: unknown) => {
        console.warn('[app] the new server could not be loaded', error);
      });
    } catch (error) {
      useToastStore.getState().error(describeError(error, 'createServer.error.generic'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog
      open={open}
      onClose={close}
      kicker={t('createServer.modal.createKicker')}
      title={t('createServer.modal.createTitle')}
      description={t('createServer.modal.createBody')}
      dismissible={!busy}
      footer={
        <>
          <Button variant="ghost" onClick={close} disabled={busy}>
            {t('common.cancel')}
          </Button>
          <Button
            variant="primary"
            type="submit"
            form={FORM_ID}
            busy={busy}
            disabled={trimmed === ''}
          >
            {t('createServer.modal.createSubmit')}
          </Button>
        </>
      }
    >
      <form
        id={FORM_ID}
        onSubmit={(event) => {
          event.preventDefault();
          void create();
        }}
      >
        <TextField
          autoFocus
          label={t('createServer.modal.nameLabel')}
          placeholder={t('createServer.modal.namePlaceholder')}
          value={name}
          maxLength={100}
          onValueChange={setName}
        />
      </form>
    </Dialog>
  );
}
