import { Pencil, Trash2 } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import { IconButton } from '../../../core/ui';

export interface OwnMessageActionsProps {
  canEdit: boolean;
  canDelete: boolean;
  onEdit: () => void;
  onDelete: () => void;
}

/** Edit and delete in a message's action bar. */
export function OwnMessageActions({
  canEdit,
  canDelete,
  onEdit,
  onDelete,
}: OwnMessageActionsProps) {
  const { t } = useTranslation();
  return (
    <>
      {canEdit ? (
        <IconButton
          size="sm"
          label={t('chat.action.edit')}
          icon={<Pencil size={16} strokeWidth={1.75} />}
          onClick={onEdit}
          data-testid="message-edit"
        />
      ) : null}
      {canDelete ? (
        <IconButton
          size="sm"
          variant="danger"
          label={t('chat.action.delete')}
          icon={<Trash2 size={16} strokeWidth={1.75} />}
          onClick={onDelete}
          data-testid="message-delete"
        />
      ) : null}
    </>
  );
}
