import { MessagesSquare } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import { EmptyState } from '../../../core/ui';

/** Nothing selected: where conversations will open. */
export function CentreEmptyState() {
  const { t } = useTranslation();
  return (
    <section className="conversation-centre conversation-centre--empty" data-testid="centre-empty">
      <header className="conversation-centre__header">
        <div className="conversation-centre__titles">
          <p className="kicker">{t('social.conversationCenter.kicker')}</p>
          <h1 className="conversation-centre__title">{t('social.conversationCenter.title')}</h1>
          <p className="conversation-centre__subtitle">{t('social.conversationCenter.subtitle')}</p>
        </div>
      </header>
      <EmptyState
        className="conversation-centre__empty-card"
        icon={<MessagesSquare />}
        kicker={t('social.conversationCenter.emptyKicker')}
        title={t('social.conversationCenter.emptyTitle')}
        body={t('social.conversationCenter.emptyBody')}
      />
    </section>
  );
}
