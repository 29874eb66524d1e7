import { ShieldAlert } from 'lucide-react';
import { useTranslation } from '../i18n';
import { Avatar } from '../ui';
import type { LinkConfirmationRequest } from './linkConfirmationStore';

/** What the link would act on: the account it signs out, or the server it joins. */
export function LinkConfirmationCard({ request }: { request: LinkConfirmationRequest }) {
  const { t } = useTranslation();
  if (request.kind === 'invite') {
    const { server } = request;
    return (
      <div className="link-confirm__card" data-testid="link-confirmation-server">
        <Avatar id={server.id} name={server.name} imageUrl={server.iconUrl} shape="rounded" />
        <div className="link-confirm__names">
          <p className="link-confirm__name">{server.name}</p>
          <p className="link-confirm__detail">
            {t('common.membersCount', { count: server.memberCount })}
          </p>
        </div>
      </div>
    );
  }
  const { account } = request;
  return (
    <>
      <div className="link-confirm__card" data-testid="link-confirmation-account">
        <Avatar id={account.id} name={account.name} imageUrl={account.avatarUrl} />
        <div className="link-confirm__names">
          <p className="link-confirm__name">{account.name}</p>
          <p className="link-confirm__detail">@{account.username}</p>
        </div>
        <span className="link-confirm__tag">{t('app.linkConfirm.handoff.current')}</span>
      </div>
      <p className="link-confirm__warning">
        <ShieldAlert size={16} strokeWidth={1.75} aria-hidden="true" />
        {t('app.linkConfirm.handoff.warning')}
      </p>
    </>
  );
}
