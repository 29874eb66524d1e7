import { FileText } from 'lucide-react';
import { useTranslation } from '../i18n';
import type { TranslationKey } from '../i18n';
import type { LegalDocument } from '../records';
import { Button } from '../ui/Button';
import type { AgreementSelections } from './signInForm';
import { requiredDocuments } from './signInForm';
import type { LegalCatalogState } from './useLegalCatalog';

export interface AgreementsPanelProps {
  catalog: LegalCatalogState;
  selections: AgreementSelections;
  error: TranslationKey | null;
  onToggle: (slug: string, version: string, checked: boolean) => void;
  onOpen: (document: LegalDocument) => void;
}

function CatalogStatus({ catalog }: { catalog: LegalCatalogState }) {
  const { t } = useTranslation();
  if (catalog.status === 'failed')
    return (
      <p className="signin-legal__status signin-legal__status--error" role="alert">
        {catalog.message}
      </p>
    );
  return <p className="signin-legal__status">{t('login.legal.loading')}</p>;
}

/** The agreements a new account accepts: one check box per required document, each readable. */
export function AgreementsPanel({
  catalog,
  selections,
  error,
  onToggle,
  onOpen,
}: AgreementsPanelProps) {
  const { t } = useTranslation();
  return (
    <fieldset className="signin-legal" data-testid="signin-legal">
      <legend className="signin-legal__title">{t('login.legal.title')}</legend>
      <p className="signin-legal__subtitle">{t('login.legal.subtitle')}</p>
      {catalog.status === 'loaded' ? (
        <ul className="signin-legal__list">
          {requiredDocuments(catalog.documents).map((document) => (
            <li key={document.slug} className="signin-legal__item">
              <label className="signin-legal__check">
                <input
                  type="checkbox"
                  checked={selections[document.slug] === document.version}
                  onChange={(event) =>
                    onToggle(document.slug, document.version, event.target.checked)
                  }
                  data-testid={`signin-legal-${document.slug}`}
                />
                <span className="signin-legal__text">
                  <span className="signin-legal__name">{document.title}</span>
                  <span className="signin-legal__summary">{document.summary}</span>
                  <span className="signin-legal__version">
                    {t('login.legal.version', { value: document.updatedAt })}
                  </span>
                </span>
              </label>
              <Button
                variant="ghost"
                size="sm"
                icon={<FileText size={16} strokeWidth={1.75} />}
                onClick={() => onOpen(document)}
                data-testid={`signin-legal-open-${document.slug}`}
              >
                {t('login.legal.open')}
              </Button>
            </li>
          ))}
        </ul>
      ) : (
        <CatalogStatus catalog={catalog} />
      )}
      {error ? (
        <p className="signin-legal__error" role="alert" data-testid="signin-legal-error">
          {t(error)}
        </p>
      ) : null}
    </fieldset>
  );
}
