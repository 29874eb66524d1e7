// A server invite sent into a conversation, shown as a card with the server and one button.
import { useState } from 'react';
import { useTranslation } from '../../../core/i18n';
import { useServerStore } from '../../../core/stores/serverStore';
import { Avatar, Badge, Button, Skeleton } from '../../../core/ui';
import { INVITE_STATUS_TEXT, isUsable } from './inviteStatus';
import { openInviteFromCard } from './openInviteFromCard';
import { useInvitePreview } from './useInvitePreview';
import './InviteCard.css';

export function InviteCard({ code }: { code: string }) {
  const { t } = useTranslation();
  const lookup = useInvitePreview(code);
  const preview = lookup.state === 'ready' ? lookup.preview : null;
  const isMember = useServerStore((state) =>
    preview ? state.servers.some((server) => server.id === preview.serverId) : false,
  );
  const [opening, setOpening] = useState(false);
  const status = lookup.state === 'ready' ? lookup.status : null;

  const open = async () => {
    if (!preview) return;
    setOpening(true);
    try {
      await openInviteFromCard(code, preview, isMember);
    } finally {
      setOpening(false);
    }
  };

  return (
    <div className="invite-card" data-testid="invite-card" aria-busy={lookup.state === 'loading'}>
      <span className="invite-card__kicker">{t('social.inviteCard.kicker')}</span>
      <div className="invite-card__server">
        {preview ? (
          <Avatar
            id={preview.serverId}
            name={preview.serverName}
            imageUrl={preview.serverIconUrl}
            shape="rounded"
            size="lg"
          />
        ) : (
          <Skeleton variant="block" width={56} height={56} />
        )}
        <div className="invite-card__text">
          {preview ? (
            <>
              <span className="invite-card__name" title={preview.serverName}>
                {preview.serverName}
              </span>
              <span className="invite-card__members">
                {t('common.membersCount', { count: preview.memberCount })}
              </span>
            </>
          ) : (
            <span className="invite-card__note" data-testid="invite-card-note">
              {lookup.state === 'loading'
                ? t('social.inviteCard.loading')
                : t('social.inviteCard.unavailable')}
            </span>
          )}
        </div>
      </div>
      <div className="invite-card__footer">
        {status ? (
          <Badge tone={isUsable(status) ? 'tide' : 'warn'} data-testid="invite-card-status">
            {t(INVITE_STATUS_TEXT[status])}
          </Badge>
        ) : (
          <span />
        )}
        <Button
          size="sm"
          variant={isMember ? 'secondary' : 'primary'}
          disabled={!status || !isUsable(status)}
          busy={opening}
          onClick={() => void open()}
          data-testid="invite-card-open"
        >
          {opening
            ? t('social.inviteCard.opening')
            : isMember
              ? t('social.actions.open')
              : t('social.actions.join')}
        </Button>
      </div>
    </div>
  );
}
