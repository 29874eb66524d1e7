import { useTranslation } from '../i18n';
import type { Presence } from '../records/presence';
import './PresenceIndicator.css';

/** Every presence has its own shape too, so it reads without colour. */
export const PRESENCE_SHAPE: Readonly<Record<Presence, string>> = {
  online: 'dot',
  idle: 'moon',
  dnd: 'bar',
  offline: 'ring',
};

export interface PresenceIndicatorProps {
  presence: Presence;
  className?: string;
}

export function PresenceIndicator({ presence, className }: PresenceIndicatorProps) {
  const { t } = useTranslation();
  return (
    <span
      className={['presence', `presence--${presence}`, className].filter(Boolean).join(' ')}
      data-presence={presence}
      data-shape={PRESENCE_SHAPE[presence]}
      role="img"
      aria-label={t(`presence.${presence}`)}
    />
  );
}
