import { Upload } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import './attachments.css';

/** Shown over the channel panel while files are dragged onto it. */
export function DropOverlay({ visible }: { visible: boolean }) {
  const { t } = useTranslation();
  if (!visible) return null;
  return (
    <div className="drop-overlay" data-testid="drop-overlay" aria-live="polite">
      <div className="drop-overlay__card">
        <Upload size={28} strokeWidth={1.75} aria-hidden="true" />
        <p className="drop-overlay__title">{t('chat.drop.title')}</p>
        <p className="drop-overlay__body">{t('chat.drop.body')}</p>
      </div>
    </div>
  );
}
