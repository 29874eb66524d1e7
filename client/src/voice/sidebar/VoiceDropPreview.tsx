import { useTranslation } from '../../core/i18n';
import { Portal } from '../../core/ui/Portal';
import type { MemberDrag } from './memberDrag';
import './VoiceSidebar.css';

/** The dragged member, following the pointer. */
export function VoiceDropPreview({ drag }: { drag: MemberDrag | null }) {
  const { t } = useTranslation();
  if (!drag) return null;
  return (
    <Portal>
      <div
        className="voice-drop-preview"
        data-testid="voice-drop-preview"
        style={{ transform: `translate(${String(drag.x + 14)}px, ${String(drag.y + 14)}px)` }}
        aria-hidden="true"
      >
        <span className="voice-drop-preview__symbol">◉</span>
        <span className="voice-drop-preview__name">{drag.name}</span>
        <span className="voice-drop-preview__caption">{t('channelSidebar.preview.voiceDrop')}</span>
      </div>
    </Portal>
  );
}
