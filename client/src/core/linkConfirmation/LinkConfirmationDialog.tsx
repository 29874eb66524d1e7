import { useRef, useState } from 'react';
import { LogIn, LogOut } from 'lucide-react';
import { useTranslation } from '../i18n';
import { Button, Dialog } from '../ui';
import { LinkConfirmationCard } from './LinkConfirmationCard';
import { answerLinkConfirmation, useLinkConfirmationStore } from './linkConfirmationStore';
import './LinkConfirmationDialog.css';

const TEXTS = {
  handoff: {
    kicker: 'app.linkConfirm.handoff.kicker',
    title: 'app.linkConfirm.handoff.title',
    body: 'app.linkConfirm.handoff.body',
    cancel: 'app.linkConfirm.handoff.cancel',
    confirm: 'app.linkConfirm.handoff.confirm',
  },
  invite: {
    kicker: 'app.linkConfirm.invite.kicker',
    title: 'app.linkConfirm.invite.title',
    body: 'app.linkConfirm.invite.body',
    cancel: 'app.linkConfirm.invite.cancel',
    confirm: 'app.linkConfirm.invite.confirm',
  },
} as const;

const decline = () => answerLinkConfirmation(false);
const confirm = () => answerLinkConfirmation(true);

/**
 * Asks before a link switches the account or joins a server. Focus starts on the safe choice, so a
 * reflexive Enter keeps things as they are; Escape declines.
 */
export function LinkConfirmationDialog() {
  const { t } = useTranslation();
  const request = useLinkConfirmationStore((state) => state.request);
  const safeChoice = useRef<HTMLButtonElement>(null);
  // Kept while the dialog fades out after the answer.
  const [shown, setShown] = useState(request);
  if (request && request !== shown) setShown(request);
  if (!shown) return null;

  const handoff = shown.kind === 'handoff';
  const texts = TEXTS[shown.kind];
  return (
    <Dialog
      open={request !== null}
      onClose={decline}
      kicker={t(texts.kicker)}
      title={t(texts.title)}
      description={t(texts.body, { account: shown.account.name })}
      size="sm"
      initialFocus={safeChoice}
      testId="link-confirmation"
      footer={
        <>
          <Button
            ref={safeChoice}
            variant="secondary"
            onClick={decline}
            data-testid="link-confirmation-cancel"
          >
            {t(texts.cancel)}
          </Button>
          <Button
            variant={handoff ? 'danger' : 'primary'}
            icon={
              handoff ? (
                <LogOut size={16} strokeWidth={1.75} />
              ) : (
                <LogIn size={16} strokeWidth={1.75} />
              )
            }
            onClick={confirm}
            data-testid="link-confirmation-confirm"
          >
            {t(texts.confirm)}
          </Button>
        </>
      }
    >
      <LinkConfirmationCard request={shown} />
    </Dialog>
  );
}
