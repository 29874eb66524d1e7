// The record button, or while recording: stop, the elapsed time and cancel.
import { Mic, Square, X } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../core/ui';
import type { VoiceRecorder } from './voice/useVoiceRecorder';

/** Minutes and two-digit seconds: 65 000 ms reads "1:05". */
export function formatElapsed(milliseconds: number): string {
  const seconds = Math.max(0, Math.floor(milliseconds / 1000));
  return `${String(Math.floor(seconds / 60))}:${String(seconds % 60).padStart(2, '0')}`;
}

export interface VoiceRecordControlsProps {
  recorder: VoiceRecorder;
  disabled: boolean;
}

export function VoiceRecordControls({ recorder, disabled }: VoiceRecordControlsProps) {
  const { t } = useTranslation();
  if (!recorder.recording)
    return (
      <IconButton
        label={t('chat.voiceMessage.start')}
        icon={<Mic size={20} strokeWidth={1.75} />}
        disabled={disabled}
        onClick={() => void recorder.start()}
        data-testid="voice-record"
      />
    );
  return (
    <div className="composer__recording" data-testid="voice-recording">
      <IconButton
        variant="danger"
        label={t('chat.voiceMessage.stop')}
        icon={<Square size={16} strokeWidth={1.75} />}
        onClick={recorder.stop}
      />
      <span className="composer__elapsed" aria-live="off">
        <span className="composer__recording-dot" aria-hidden="true" />
        {formatElapsed(recorder.elapsedMs)}
      </span>
      <IconButton
        label={t('common.cancel')}
        icon={<X size={16} strokeWidth={1.75} />}
        onClick={recorder.cancel}
      />
    </div>
  );
}
