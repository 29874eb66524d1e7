import { useTranslation } from '../../core/i18n';

const DAY_AND_TIME: Intl.DateTimeFormatOptions = {
  day: 'numeric',
  month: 'short',
  hour: '2-digit',
  minute: '2-digit',
};

export interface MessageTimeProps {
  createdAt: string;
  /** Day and month before the time, for timelines that never separate days. */
  withDate?: boolean;
  className?: string;
}

/** The local time a message was written; the full date and time on hover. */
export function MessageTime({ createdAt, withDate = false, className }: MessageTimeProps) {
  const { formatTime, formatDate, formatDateTime } = useTranslation();
  return (
    <time
      className={['message-time', className].filter(Boolean).join(' ')}
      dateTime={createdAt}
      title={formatDateTime(createdAt)}
    >
      {withDate ? formatDate(createdAt, DAY_AND_TIME) : formatTime(createdAt)}
    </time>
  );
}
