import { useId, useState } from 'react';
import type { SubmitEvent } from 'react';
import { buildInfo } from '../buildInfo';
import { useTranslation } from '../i18n';
import type { LegalDocument } from '../records';
import { Button } from '../ui/Button';
import { AgreementsPanel } from './AgreementsPanel';
import { CredentialFields } from './CredentialFields';
import { LegalDocumentDialog } from './LegalDocumentDialog';
import { SignInHero } from './SignInHero';
import type { FieldName } from './signInForm';
import { useSignInForm } from './useSignInForm';
import './SignInScreen.css';

/** Shown while signed out: one card that signs in or, switched over, registers a new account. */
export function SignInScreen() {
  const { t } = useTranslation();
  const form = useSignInForm();
  const [openDocument, setOpenDocument] = useState<LegalDocument | null>(null);
  const formId = useId();
  const idOf = (name: FieldName) => `${formId}-${name}`;
  const registering = form.mode === 'register';

  const onSubmit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    void form.submit().then((invalid) => {
      if (invalid) document.getElementById(idOf(invalid))?.focus();
    });
  };

  const onSwitchMode = () => {
    setOpenDocument(null);
    form.switchMode();
  };

  return (
    <main className="signin" data-testid="signin-screen" data-mode={form.mode}>
      <div className="signin__layout">
        <SignInHero />
        <section className="signin-card" aria-labelledby={`${formId}-title`}>
          <header className="signin-card__header">
            <div className="signin-card__meta">
              <span className="signin-card__mode" data-testid="signin-mode">
                {t(registering ? 'login.mode.register' : 'login.mode.welcomeBack')}
              </span>
              <span className="signin-card__version">v{buildInfo.version}</span>
            </div>
            <h1 className="signin-card__title" id={`${formId}-title`}>
              {t(registering ? 'login.title.register' : 'login.title.login')}
            </h1>
            <p className="signin-card__subtitle">
              {t(registering ? 'login.subtitle.register' : 'login.subtitle.login')}
            </p>
          </header>
          <form className="signin-card__form" noValidate onSubmit={onSubmit}>
            <CredentialFields
              mode={form.mode}
              fields={form.fields}
              errors={form.fieldErrors}
              idOf={idOf}
              onChange={form.setField}
            />
            {registering ? (
              <AgreementsPanel
                catalog={form.catalog}
                selections={form.selections}
                error={form.agreementError}
                onToggle={form.setAgreement}
                onOpen={setOpenDocument}
              />
            ) : null}
            {form.formError ? (
              <p className="signin-card__error" role="alert" data-testid="signin-error">
                {form.formError}
              </p>
            ) : null}
            <Button
              type="submit"
              variant="primary"
              className="signin-card__submit"
              disabled={form.busy}
              busy={form.busy}
              data-testid="signin-submit"
            >
              {form.busy
                ? t('login.submit.loading')
                : t(registering ? 'login.submit.register' : 'login.submit.login')}
            </Button>
          </form>
          <p className="signin-card__switch">
            {t(registering ? 'login.switch.loginPrefix' : 'login.switch.registerPrefix')}
            <button
              type="button"
              className="signin-card__switch-action"
              onClick={onSwitchMode}
              data-testid="signin-switch"
            >
              {t(registering ? 'login.switch.loginAction' : 'login.switch.registerAction')}
            </button>
          </p>
        </section>
      </div>
      {openDocument ? (
        <LegalDocumentDialog document={openDocument} onClose={() => setOpenDocument(null)} />
      ) : null}
    </main>
  );
}
