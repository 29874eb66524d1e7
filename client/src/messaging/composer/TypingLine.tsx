// Who is typing in a channel or conversation. Under a channel's timeline it stays, empty, when nobody
// is, so the timeline and the composer never move when someone starts or stops.
import { useTranslation } from '../../core/i18n';
import { useTypingText } from './useTypingText';
import './TypingLine.css';

export interface TypingLineProps {
  /** The channel or conversation id. */
  scopeId: string | null;
  className?: string;
}

export function TypingLine({ scopeId, className }: TypingLineProps) {
  const { t } = useTranslation();
  const text = useTypingText(scopeId);
  return (
    <div
      className={['typing-line', className].filter(Boolean).join(' ')}
      data-testid="typing-line"
      aria-live="polite"
    >
      {text ? (
        <>
          <span className="typing-line__dots" aria-hidden="true">
            <span />
            <span />
            <span />
          </span>
          <span className="typing-line__text">{t(text.key, text.values)}</span>
        </>
      ) : null}
    </div>
  );
}
