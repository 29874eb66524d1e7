import { Square } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import { Button, IconButton } from '../../../core/ui';
import { formatVoiceElapsed } from './voiceRecording';
import './VoiceRecordingControls.css';

export interface VoiceRecordingControlsProps {
  elapsedMs: number;
  onStop: () => void;
  onCancel: () => void;
}

/** What the composer shows while a voice message is being recorded. */
export function VoiceRecordingControls({
  elapsedMs,
  onStop,
  onCancel,
}: VoiceRecordingControlsProps) {
  const { t } = useTranslation();
  return (
    <div className="voice-recording" data-testid="voice-recording">
      <IconButton
        label={t('chat.voiceMessage.stop')}
        icon={<Square size={16} strokeWidth={1.75} fill="currentColor" />}
        variant="danger"
        onClick={onStop}
        data-testid="voice-recording-stop"
      />
      <span className="voice-recording__dot" aria-hidden="true" />
      <span className="voice-recording__elapsed" role="timer" data-testid="voice-recording-elapsed">
        {formatVoiceElapsed(elapsedMs)}
      </span>
      <Button variant="ghost" size="sm" onClick={onCancel} data-testid="voice-recording-cancel">
        {t('common.cancel')}
      </Button>
    </div>
  );
}
