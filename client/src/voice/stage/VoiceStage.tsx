// The centre of a selected voice channel: who is on the line, what they are doing, and the way in or
// out of it.
import { PhoneOff, Volume2 } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import type { Channel, Server, ServerMember, VoiceParticipant } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import { useSettingsStore } from '../../core/stores/settingsStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { Badge, Button, Card } from '../../core/ui';
import { leaveVoiceFromCentre } from '../../core/workspace/navigation';
import { participantImage, speakingCount } from '../participantState';
import { voiceEngine } from '../voiceEngine';
import { ParticipantCard } from './ParticipantCard';
import { StageEmptyCard } from './StageEmptyCard';
import './VoiceStage.css';

const NO_MEMBERS: readonly ServerMember[] = [];
const NO_ENTRIES: readonly VoiceParticipant[] = [];
const NO_USERS: readonly string[] = [];

export interface VoiceStageProps {
  server: Server;
  channel: Channel;
  /** Shown when the channel has no topic. */
  defaultSubtitle: string;
}

function leave(): void {
  leaveVoiceFromCentre().catch((error: unknown) => {
    console.warn('[voice] leaving the voice channel failed', error);
  });
}

export function VoiceStage({ server, channel, defaultSubtitle }: VoiceStageProps) {
  const { t } = useTranslation();
  const inChannel = useVoiceStore(
    (state) => state.activeScope === 'channel' && state.activeChannelId === channel.id,
  );
  const connecting = useVoiceStore((state) => state.connecting);
  const participants = useVoiceStore((state) => (inChannel ? state.participants : NO_ENTRIES));
  const listedHere = useVoiceStore(
    (state) => (state.channelParticipants[channel.id] ?? NO_ENTRIES).length,
  );
  const cameraUsers = useVoiceStore((state) => state.cameraTracks);
  const members = useServerStore((state) => state.members[server.id] ?? NO_MEMBERS);
  const ownUser = useAuthStore((state) => state.user);
  const locallyMuted = useSettingsStore(
    (state) => state.localMutedUsersByServer[server.id] ?? NO_USERS,
  );
  const speaking = speakingCount(participants);
  const topic = channel.topic?.trim() ? channel.topic : defaultSubtitle;

  const imageOf = (entry: VoiceParticipant): string | null =>
    participantImage(
      entry,
      members.find((member) => member.userId === entry.userId),
      ownUser,
    );

  return (
    <section className="voice-stage" data-testid="voice-stage">
      <header className="voice-stage__header">
        <span className="voice-stage__icon" aria-hidden="true">
          <Volume2 />
        </span>
        <div className="voice-stage__titles">
          <p className="kicker">{t('voice.view.kicker')}</p>
          <h1 className="voice-stage__name" data-testid="centre-channel-name">
            {channel.name}
          </h1>
          <p className="voice-stage__topic" title={topic}>
            {topic}
          </p>
        </div>
        <div className="voice-stage__chips">
          {inChannel && speaking > 0 ? (
            <Badge tone="ok" data-testid="voice-speaking-chip">
              {t('voice.view.speakingCount', { count: speaking })}
            </Badge>
          ) : null}
          <Badge tone={inChannel ? 'tide' : 'muted'}>
            {inChannel ? t('voice.view.liveChip') : t('voice.view.idleChip')}
          </Badge>
          {inChannel ? (
            <Button variant="danger" size="sm" icon={<PhoneOff />} onClick={leave}>
              {t('voice.view.leave')}
            </Button>
          ) : null}
        </div>
      </header>

      <div className="voice-stage__body">
        <Card
          title={t('voice.view.participantsTitle')}
          description={
            inChannel
              ? t('voice.view.participantsConnected', { count: participants.length })
              : t('voice.view.participantsPending')
          }
          badge={
            <Badge
              tone={connecting ? 'warn' : inChannel ? 'ok' : 'muted'}
              data-testid="voice-stage-chip"
            >
              {connecting
                ? t('voice.view.chipConnecting')
                : inChannel
                  ? t('voice.view.chipConnected')
                  : t('voice.view.chipReady')}
            </Badge>
          }
        >
          {participants.length > 0 ? (
            <ul className="voice-stage__cards">
              {participants.map((entry) => (
                <ParticipantCard
                  key={entry.userId}
                  entry={entry}
                  imageUrl={imageOf(entry)}
                  locallyMuted={entry.userId !== ownUser?.id && locallyMuted.includes(entry.userId)}
                  cameraOn={cameraUsers.some((record) => record.userId === entry.userId)}
                />
              ))}
            </ul>
          ) : (
            <StageEmptyCard
              body={
                inChannel
                  ? t(connecting ? 'voice.view.emptyJoined' : 'voice.view.emptyAlone')
                  : t(listedHere > 0 ? 'voice.view.emptyReady' : 'voice.view.emptyIdle')
              }
            />
          )}
        </Card>

        <aside className="voice-stage__side">
          {inChannel ? (
            <section className="voice-stage__hint">
              <p className="kicker">{t('voice.view.controlsKicker')}</p>
              <h2 className="voice-stage__section-title">{t('voice.view.controlsTitle')}</h2>
              <p className="voice-stage__section-text">{t('voice.view.controlsBody')}</p>
            </section>
          ) : (
            <Button
              variant="primary"
              icon={<Volume2 />}
              busy={connecting}
              data-testid="voice-join"
              onClick={() => void voiceEngine.joinVoiceChannel(channel.id)}
            >
              {connecting ? t('voice.view.joining') : t('voice.view.join')}
            </Button>
          )}
        </aside>
      </div>
    </section>
  );
}
