// The record button, or while recording: stop, the elapsed time and cancel.
import { Mic } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../core/ui';
import type { VoiceRecorder } from './voice/useVoiceRecorder';
import { VoiceRecordingControls } from './voice/VoiceRecordingControls';

export interface VoiceRecordControlsProps {
  recorder: VoiceRecorder;
  disabled: boolean;
}

export function VoiceRecordControls({ recorder, disabled }: VoiceRecordControlsProps) {
  const { t } = useTranslation();
  if (recorder.recording)
    return (
      <VoiceRecordingControls
        elapsedMs={recorder.elapsedMs}
        onStop={recorder.stop}
        onCancel={recorder.cancel}
      />
    );
  return (
    <IconButton
      label={t('chat.voiceMessage.start')}
      icon={<Mic size={20} strokeWidth={1.75} />}
      disabled={disabled}
      onClick={() => void recorder.start()}
      data-testid="voice-record"
    />
  );
}
