import { useTranslation } from '../../core/i18n';
import { PRESENCE_COLOR } from '../../core/records';
import type { Presence } from '../../core/records';

/** The presence in words, in its own colour. */
export function PresenceLabel({ presence }: { presence: Presence }) {
  const { t } = useTranslation();
  return (
    <span className="presence-label" style={{ color: PRESENCE_COLOR[presence] }}>
      {t(`presence.${presence}`)}
    </span>
  );
}
