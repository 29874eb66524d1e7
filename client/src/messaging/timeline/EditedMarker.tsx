import { useTranslation } from '../../core/i18n';
import './MessageContent.css';

export interface EditedMarkerProps {
  editedAt: string;
  /** When given the marker is a button that opens the message's earlier versions. */
  onShowRevisions?: () => void;
}

export function EditedMarker({ editedAt, onShowRevisions }: EditedMarkerProps) {
  const { t, formatDateTime } = useTranslation();
  const label = t('chat.edited');
  const title = formatDateTime(editedAt);
  if (!onShowRevisions)
    return (
      <span className="edited-marker" title={title}>
        {label}
      </span>
    );
  return (
    <button
      type="button"
      className="edited-marker edited-marker--interactive"
      title={title}
      onClick={onShowRevisions}
    >
      {label}
    </button>
  );
}
