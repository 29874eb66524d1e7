// A modal reader for one agreement.
import { useRef } from 'react';
import { useTranslation } from '../i18n';
import type { LegalDocument } from '../records';
import { Button, Dialog } from '../ui';

export interface LegalDocumentDialogProps {
  document: LegalDocument;
  onClose: () => void;
}

export function LegalDocumentDialog({ document, onClose }: LegalDocumentDialogProps) {
  const { t } = useTranslation();
  const closeButton = useRef<HTMLButtonElement>(null);
  return (
    <Dialog
      open
      onClose={onClose}
      title={document.title}
      kicker={document.eyebrow}
      description={document.summary}
      size="lg"
      className="legal-dialog"
      testId="legal-dialog"
      initialFocus={closeButton}
      footer={
        <Button
          ref={closeButton}
          variant="primary"
          onClick={onClose}
          data-testid="legal-dialog-close"
        >
          {t('common.close')}
        </Button>
      }
    >
      <p className="legal-dialog__version">
        {t('login.legal.version', { value: document.updatedAt })}
      </p>
      {document.sections.map((section, index) => (
        <section key={`${String(index)}-${section.title}`} className="legal-dialog__section">
          <h3 className="legal-dialog__section-title">{section.title}</h3>
          {(section.paragraphs ?? []).map((paragraph, at) => (
            <p key={at}>{paragraph}</p>
          ))}
          {section.bullets?.length ? (
            <ul>
              {section.bullets.map((bullet, at) => (
                <li key={at}>{bullet}</li>
              ))}
            </ul>
          ) : null}
        </section>
      ))}
    </Dialog>
  );
}
