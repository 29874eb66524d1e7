// A modal reader for one agreement. The shared component set has no dialog yet, so this one keeps
// the focus inside itself, closes on Escape or its button, and hands the focus back to its opener.
import { X } from 'lucide-react';
import { useEffect, useId, useRef } from 'react';
import type { KeyboardEvent } from 'react';
import { useTranslation } from '../i18n';
import type { LegalDocument } from '../records';
import { Button } from '../ui/Button';

export interface LegalDocumentDialogProps {
  document: LegalDocument;
  onClose: () => void;
}

const FOCUSABLE = 'button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"])';

function keepFocusInside(event: KeyboardEvent<HTMLDivElement>) {
  const focusable = [...event.currentTarget.querySelectorAll<HTMLElement>(FOCUSABLE)];
  const first = focusable[0];
  const last = focusable[focusable.length - 1];
  if (!first || !last) return;
  const active = event.currentTarget.ownerDocument.activeElement;
  if (event.shiftKey && active === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && active === last) {
    event.preventDefault();
    first.focus();
  }
}

export function LegalDocumentDialog({ document, onClose }: LegalDocumentDialogProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const dialog = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const opener = window.document.activeElement;
    dialog.current?.querySelector<HTMLElement>('.legal-dialog__footer button')?.focus();
    return () => {
      if (opener instanceof HTMLElement) opener.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      onClose();
    } else if (event.key === 'Tab') keepFocusInside(event);
  };

  return (
    <div className="legal-dialog__backdrop" onMouseDown={onClose}>
      <div
        className="legal-dialog"
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        data-testid="legal-dialog"
        onKeyDown={onKeyDown}
        onMouseDown={(event) => event.stopPropagation()}
      >
        <header className="legal-dialog__header">
          <div className="legal-dialog__heading">
            <p className="legal-dialog__eyebrow">{document.eyebrow}</p>
            <h2 className="legal-dialog__title" id={titleId}>
              {document.title}
            </h2>
            <p className="legal-dialog__summary">{document.summary}</p>
            <p className="legal-dialog__version">
              {t('login.legal.version', { value: document.updatedAt })}
            </p>
          </div>
          <button
            type="button"
            className="legal-dialog__dismiss"
            aria-label={t('common.close')}
            title={t('common.close')}
            onClick={onClose}
          >
            <X size={16} strokeWidth={1.75} aria-hidden="true" />
          </button>
        </header>
        <div className="legal-dialog__body">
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
        </div>
        <footer className="legal-dialog__footer">
          <Button variant="primary" onClick={onClose} data-testid="legal-dialog-close">
            {t('common.close')}
          </Button>
        </footer>
      </div>
    </div>
  );
}
