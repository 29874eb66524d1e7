import { useState } from 'react';
import { useTranslation } from '../i18n';
import type { Server } from '../records';
import { describeError } from '../session/describeError';
import { useToastStore } from '../stores/toastStore';
import { Button, Dialog, TextField } from '../ui';
import { removalConfirmed } from './serverDockRules';
import type { RemovalMode } from './serverDockRules';
import { removeServer } from './serverRemoval';
import './ServerRemovalDialog.css';

const FORM_ID = 'server-removal-form';

export interface ServerRemovalDialogProps {
  server: Server;
  mode: RemovalMode;
  onClose: () => void;
}

/** Asks before a server is deleted (typing its exact name) or left. Mounted only while open. */
export function ServerRemovalDialog({ server, mode, onClose }: ServerRemovalDialogProps) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const [busy, setBusy] = useState(false);
  const confirmed = removalConfirmed(mode, typed, server.name);

  const confirm = async () => {
    if (!confirmed || busy) return;
    setBusy(true);
    try {
      await removeServer(server, mode);
      onClose();
    } catch (error) {
      setBusy(false);
      useToastStore
        .getState()
        .error(
          describeError(
            error,
            mode === 'delete' ? 'serverManage.error.delete' : 'serverManage.error.leave',
          ),
        );
    }
  };

  return (
    <Dialog
      open
      onClose={onClose}
      dismissible={!busy}
      kicker={t('serverManage.kicker')}
      title={t(mode === 'delete' ? 'serverManage.title.delete' : 'serverManage.title.leave')}
      description={t(mode === 'delete' ? 'serverManage.body.delete' : 'serverManage.body.leave')}
      footer={
        <>
          <Button variant="ghost" onClick={onClose} disabled={busy}>
            {t('common.cancel')}
          </Button>
          <Button
            variant="danger"
            type="submit"
            form={FORM_ID}
            busy={busy}
            disabled={!confirmed}
            data-testid="server-removal-confirm"
          >
            {busy
              ? t('common.processing')
              : t(mode === 'delete' ? 'serverManage.action.delete' : 'serverManage.action.leave')}
          </Button>
        </>
      }
    >
      <form
        id={FORM_ID}
        className="server-removal"
        onSubmit={(event) => {
          event.preventDefault();
          void confirm();
        }}
      >
        <p className="server-removal__name">{server.name}</p>
        <p className="server-removal__detail">
          {t(mode === 'delete' ? 'serverManage.detail.delete' : 'serverManage.detail.leave')}
        </p>
        {mode === 'delete' ? (
          <TextField
            autoFocus
            label={t('serverManage.confirmLabel')}
            hint={t('serverManage.confirmHint', { name: server.name })}
            value={typed}
            onValueChange={setTyped}
            autoComplete="off"
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              event.preventDefault();
              void confirm();
            }}
            data-testid="server-removal-input"
          />
        ) : null}
      </form>
    </Dialog>
  );
}
