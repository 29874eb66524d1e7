import { useState } from 'react';
import { ExternalLink } from 'lucide-react';
import { openExternalUrl } from '../host';
import type { PendingLink } from '../host';
import { useTranslation } from '../i18n';
import { useExternalLinkStore } from '../stores/externalLinkStore';
import { useToastStore } from '../stores/toastStore';
import { Button } from '../ui/Button';
import { Dialog } from '../ui/Dialog';
import { displayHost } from './linkDisplay';
import './ExternalLinkDialog.css';

/** Asks before a link leaves the application; it opens only on the user's word. */
export function ExternalLinkDialog() {
  const pendingLink = useExternalLinkStore((state) => state.pendingLink);
  const clear = useExternalLinkStore((state) => state.clearPendingLink);
  return <LinkConfirmation link={pendingLink} onDone={clear} />;
}

interface LinkConfirmationProps {
  link: PendingLink | null;
  onDone: () => void;
}

function LinkConfirmation({ link, onDone }: LinkConfirmationProps) {
  const { t } = useTranslation();
  const [opening, setOpening] = useState(false);
  // Kept while the dialog fades out after the store let go of the link.
  const [shown, setShown] = useState(link);
  if (link && link !== shown) setShown(link);

  const open = async () => {
    if (!link || opening) return;
    setOpening(true);
    try {
      await openExternalUrl(link.url);
      onDone();
    } catch (error) {
      console.warn('[app] an external link could not be opened', error);
      useToastStore.getState().error(t('externalLink.error.openFailed'));
    } finally {
      setOpening(false);
    }
  };

  const host = shown ? displayHost(shown) : null;
  return (
    <Dialog
      open={link !== null}
      onClose={onDone}
      dismissible={!opening}
      kicker={t('externalLink.modal.kicker')}
      title={t('externalLink.modal.title')}
      description={t('externalLink.modal.body')}
      size="sm"
      footer={
        <>
          <Button variant="ghost" onClick={onDone} disabled={opening}>
            {t('common.cancel')}
          </Button>
          <Button
            variant="primary"
            icon={<ExternalLink size={16} strokeWidth={1.75} />}
            busy={opening}
            onClick={() => void open()}
            data-testid="external-link-open"
          >
            {opening ? t('externalLink.modal.opening') : t('externalLink.modal.open')}
          </Button>
        </>
      }
    >
      {shown ? (
        <div className="link-card" data-testid="external-link-card">
          <p className="link-card__title">
            {shown.title ?? host ?? t('externalLink.modal.defaultTitle')}
          </p>
          {host ? <p className="link-card__host">{host}</p> : null}
          <p className="link-card__url">{shown.url}</p>
        </div>
      ) : null}
    </Dialog>
  );
}
