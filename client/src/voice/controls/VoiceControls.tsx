import { Headphones, HeadphoneOff, Mic, MicOff, PhoneOff } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { IconButton } from '../../core/ui';
import { voiceSignal } from '../../core/workspace/signals';
import { useIsServerMuted } from '../engine/voicePlace';
import { voiceEngine } from '../voiceEngine';
import { useVoiceLocation } from './useVoiceLocation';
import './VoiceControls.css';

function report(what: string) {
  return (error: unknown) => {
    console.warn(`[voice] ${what} failed`, error);
  };
}

/** The user panel's voice line: where the user talks, how the link is, mute, deafen and leave. */
export function VoiceControls() {
  const { t } = useTranslation();
  const location = useVoiceLocation();
  const scope = useVoiceStore((state) => state.activeScope);
  const connecting = useVoiceStore((state) => state.connecting);
  const quality = useVoiceStore((state) => state.connectionQuality);
  const isMuted = useVoiceStore((state) => state.isMuted);
  const isDeafened = useVoiceStore((state) => state.isDeafened);
  const canPublishMicrophone = useVoiceStore((state) => state.canPublishMicrophone);
  const serverMuted = useIsServerMuted();
  if (location === null) return null;

  const signal = voiceSignal(t, { scope, connecting, quality });
  const muteLabel = isMuted ? t('dock.voice.unmute') : t('dock.voice.mute');
  // Why the microphone cannot be turned on, where that is so.
  const muteReason = !canPublishMicrophone
    ? t('voice.service.noSpeakPermission')
    : serverMuted
      ? t('voice.service.serverMutedBlocked')
      : undefined;

  return (
    <section className="voice-controls" aria-label={signal.tooltip} data-testid="voice-controls">
      <div className="voice-controls__where">
        <span
          className="voice-controls__status"
          data-state={signal.offline ? 'lost' : signal.bars >= 2 ? 'good' : 'pending'}
          title={signal.tooltip}
          data-testid="voice-status"
        >
          {signal.tooltip}
        </span>
        <span className="voice-controls__location" title={location} data-testid="voice-location">
          {location}
        </span>
      </div>
      <div className="voice-controls__buttons">
        <IconButton
          label={muteLabel}
          tooltip={muteReason}
          icon={isMuted ? <MicOff /> : <Mic />}
          variant={isMuted ? 'danger' : 'ghost'}
          size="sm"
          data-testid="voice-mute"
          onClick={() => {
            voiceEngine.toggleMute().catch(report('the mute toggle'));
          }}
        />
        <IconButton
          label={isDeafened ? t('dock.voice.undeafen') : t('dock.voice.deafen')}
          icon={isDeafened ? <HeadphoneOff /> : <Headphones />}
          variant={isDeafened ? 'danger' : 'ghost'}
          size="sm"
          data-testid="voice-deafen"
          onClick={() => {
            voiceEngine.toggleDeafen().catch(report('the deafen toggle'));
          }}
        />
        <IconButton
          label={t('dock.voice.leave')}
          icon={<PhoneOff />}
          variant="danger"
          size="sm"
          data-testid="voice-leave"
          onClick={() => {
            voiceEngine.leaveActiveVoiceSession().catch(report('leaving'));
          }}
        />
      </div>
    </section>
  );
}
