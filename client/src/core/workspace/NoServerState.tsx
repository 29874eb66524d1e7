import { Plus } from 'lucide-react';
import { useTranslation } from '../i18n';
import { Button, EmptyState } from '../ui';
import { useCreateServerDialogStore } from './createServerDialogStore';

/** The centre when the user belongs to no server yet. */
export function NoServerState() {
  const { t } = useTranslation();
  const openDialog = useCreateServerDialogStore((state) => state.openDialog);
  return (
    <EmptyState
      className="workspace__placeholder"
      kicker={t('empty.kicker')}
      title={t('empty.title')}
      body={t('empty.body')}
      action={
        <Button variant="primary" icon={<Plus />} onClick={openDialog}>
          {t('empty.addServer')}
        </Button>
      }
    />
  );
}
