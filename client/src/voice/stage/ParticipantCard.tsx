import { useTranslation } from '../../core/i18n';
import type { VoiceParticipant } from '../../core/records';
import { Badge } from '../../core/ui';
import { participantLook } from '../participantState';
import { ParticipantAvatar } from './ParticipantAvatar';

export interface ParticipantCardProps {
  entry: VoiceParticipant;
  /** The entry's own picture, else the member's, else the signed-in user's for their own card. */
  imageUrl: string | null;
  locallyMuted: boolean;
  cameraOn: boolean;
}

/** One person on the voice line: who, what they are doing, and whether they can be heard. */
export function ParticipantCard({ entry, imageUrl, locallyMuted, cameraOn }: ParticipantCardProps) {
  const { t } = useTranslation();
  const look = participantLook(entry, locallyMuted);
  return (
    <li
      className="participant-card"
      data-speaking={look.speaking || undefined}
      data-testid="voice-participant-card"
      data-user-id={entry.userId}
    >
      <ParticipantAvatar
        userId={entry.userId}
        name={entry.displayName}
        imageUrl={imageUrl}
        speaking={look.speaking}
      />
      <span className="participant-card__name" title={entry.displayName}>
        {entry.displayName}
      </span>
      {entry.isScreenSharing || cameraOn ? (
        <span className="participant-card__activities">
          {entry.isScreenSharing ? (
            <Badge tone="tide">{t('voice.view.activity.sharing')}</Badge>
          ) : null}
          {cameraOn ? <Badge tone="tide">{t('voice.view.activity.camera')}</Badge> : null}
        </span>
      ) : null}
      <span className="participant-card__state" data-testid="voice-participant-state">
        {t(look.state)}
      </span>
      <span className="participant-card__note">{t(look.note)}</span>
    </li>
  );
}
