import { useTranslation } from '../../core/i18n';
import './BotTag.css';

/** The small "Bot" mark after a bot's name. */
export function BotTag() {
  const { t } = useTranslation();
  return <span className="bot-tag">{t('common.botBadge')}</span>;
}
