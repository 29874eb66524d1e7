import { Headphones, MicOff, ShieldCheck } from 'lucide-react';
import { useTranslation } from '../../../core/i18n';
import type { Contact, VoiceParticipant } from '../../../core/records';
import type { TranslationKey } from '../../../core/i18n';
import type { CentreModel } from './centreModel';

export interface CentreSummaryProps {
  model: CentreModel;
  /** The draft's person, whose shared servers stand in for the members. */
  contact: Contact | null;
  participants: readonly VoiceParticipant[];
  /** The note about a block, in place of the usual summary. */
  blockedKey: TranslationKey | null;
}

/** What kind of line this is, who is on it, and who is in its call. */
export function CentreSummary({ model, contact, participants, blockedKey }: CentreSummaryProps) {
  const { t } = useTranslation();
  const { conversation } = model;
  const summaryKey: TranslationKey =
    blockedKey ??
    (model.isGroup
      ? 'social.conversationCenter.summary.group'
      : conversation
        ? 'social.conversationCenter.summary.direct'
        : 'social.conversationCenter.summary.new');

  return (
    <section className="conversation-summary" data-testid="conversation-summary">
      <p
        className={`conversation-summary__text${blockedKey ? ' conversation-summary__text--blocked' : ''}`}
        data-testid="conversation-summary-text"
      >
        {t(summaryKey)}
      </p>
      <p className="conversation-summary__safety">
        <ShieldCheck aria-hidden="true" />
        <strong>{t('social.conversationCenter.safeChatLabel')}</strong>
        <span>{t('social.conversationCenter.safeChatBody')}</span>
      </p>
      <ul className="conversation-summary__pills" data-testid="conversation-member-pills">
        {conversation
          ? conversation.members.map((member) => {
              const label = `${member.displayName}${member.isOwner ? t('social.conversationCenter.ownerSuffix') : ''}`;
              return (
                <li key={member.userId} className="conversation-summary__pill" title={label}>
                  {label}
                </li>
              );
            })
          : contact && (
              <li className="conversation-summary__pill" title={contact.sharedServerLabel}>
                {contact.sharedServerLabel}
              </li>
            )}
      </ul>
      {model.conversationId !== null ? (
        participants.length > 0 ? (
          <ul
            className="conversation-summary__pills conversation-summary__pills--voice"
            data-testid="conversation-voice-pills"
          >
            {participants.map((entry) => {
              const label = `${entry.displayName}${entry.isMuted ? t('social.conversationCenter.mutedSuffix') : ''}`;
              return (
                <li key={entry.userId} className="conversation-summary__pill" title={label}>
                  {entry.isMuted ? (
                    <MicOff aria-hidden="true" />
                  ) : (
                    <Headphones aria-hidden="true" />
                  )}
                  {label}
                </li>
              );
            })}
          </ul>
        ) : (
          <p className="conversation-summary__quiet" data-testid="conversation-no-voice">
            {t('social.conversationCenter.noActiveVoice')}
          </p>
        )
      ) : null}
    </section>
  );
}
