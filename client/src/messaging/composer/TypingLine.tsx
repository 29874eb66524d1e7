// Under the timeline: who is typing in the channel. Empty, it keeps its height so the timeline and
// the composer never move when someone starts or stops.
import { useTranslation } from '../../core/i18n';
import type { TypingEntry } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useRealtimeStore } from '../../core/stores/realtimeStore';
import { typingText } from './typingText';
import './TypingLine.css';

const NOBODY: readonly TypingEntry[] = [];

export function TypingLine({ channelId }: { channelId: string }) {
  const { t } = useTranslation();
  const entries = useRealtimeStore((state) => state.typing[channelId] ?? NOBODY);
  const selfId = useAuthStore((state) => state.user?.id ?? null);
  const text = typingText(
    entries.filter((entry) => entry.userId !== selfId).map((entry) => entry.displayName),
  );
  return (
    <div className="typing-line" data-testid="typing-line" aria-live="polite">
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
