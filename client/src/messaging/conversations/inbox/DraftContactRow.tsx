import { useTranslation } from '../../../core/i18n';
import type { Contact } from '../../../core/records';
import { Avatar } from '../../../core/ui';

/** The person a first message is being written to, above the conversations. */
export function DraftContactRow({ contact }: { contact: Contact }) {
  const { t } = useTranslation();
  return (
    <div
      className="inbox-row inbox-row--selected inbox-row--draft"
      aria-current="true"
      data-testid="inbox-draft-row"
    >
      <Avatar
        id={contact.userId}
        name={contact.displayName}
        imageUrl={contact.avatarUrl}
        maxInitials={1}
        size="sm"
      />
      <span className="inbox-row__top">
        <span className="inbox-row__title" title={contact.displayName}>
          {contact.displayName}
        </span>
      </span>
      <span className="inbox-row__preview">{t('social.inbox.newDirectMessage')}</span>
      <span className="inbox-row__meta">
        <span className="inbox-row__type" title={contact.sharedServerLabel}>
          {contact.sharedServerLabel}
        </span>
      </span>
    </div>
  );
}
