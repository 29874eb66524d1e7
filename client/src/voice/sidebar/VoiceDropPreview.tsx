import { useTranslation } from '../../core/i18n';
import { Portal } from '../../core/ui/Portal';
import type { MemberDrag } from './memberDrag';
import './VoiceSidebar.css';

const OFFSET_PX = 14;
/** The preview's widest (its CSS max-width) plus a margin: it never leaves the window. */
const ROOM_PX = 268;

/** The dragged member, following the pointer. */
export function VoiceDropPreview({ drag }: { drag: MemberDrag | null }) {
  const { t } = useTranslation();
  if (!drag) return null;
  const x = Math.max(0, Math.min(drag.x + OFFSET_PX, window.innerWidth - ROOM_PX));
  return (
    <Portal>
      <div
        className="voice-drop-preview"
        data-testid="voice-drop-preview"
        style={{ transform: `translate(${String(x)}px, ${String(drag.y + OFFSET_PX)}px)` }}
        aria-hidden="true"
      >
        <span className="voice-drop-preview__symbol">◉</span>
        <span className="voice-drop-preview__name">{drag.name}</span>
        <span className="voice-drop-preview__caption">{t('channelSidebar.preview.voiceDrop')}</span>
      </div>
    </Portal>
  );
}
