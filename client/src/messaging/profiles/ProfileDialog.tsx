import { MessageCircle } from 'lucide-react';
import { useMemo, useState } from 'react';
import { memberRoles } from '../../admin/permissions/roleOrder';
import { useTranslation } from '../../core/i18n';
import { describeError } from '../../core/session/describeError';
import { useProfileModalStore } from '../../core/stores/profileModalStore';
import type { OpenProfile } from '../../core/stores/profileModalStore';
import { useToastStore } from '../../core/stores/toastStore';
import { Button, Dialog } from '../../core/ui';
import { ProfileHeader } from './ProfileHeader';
import { profileTitle } from './profileName';
import { ProfileTabs } from './ProfileTabs';
import { useShownPresence } from './profileLook';
import { openConversationFromProfile } from './sendMessage';
import { useServerMember, useServerRoles } from './serverMembership';
import { useNoteEditor } from './useNoteEditor';
import { useProfileSummary } from './useProfileSummary';
import './ProfileDialog.css';

/** The dialog still shows this profile: a close that waited for a save must not close a newer one. */
function stillOpen(profile: OpenProfile): boolean {
  return useProfileModalStore.getState().profile === profile;
}

function ProfileView({ profile, open }: { profile: OpenProfile; open: boolean }) {
  const { t } = useTranslation();
  const summary = useProfileSummary(profile);
  const note = useNoteEditor(profile.userId, 'profile.toast.noteSaveFailed');
  const member = useServerMember(profile.serverId, profile.userId);
  const allRoles = useServerRoles(profile.serverId);
  const roles = useMemo(() => (member ? memberRoles(member, allRoles) : []), [member, allRoles]);
  const livePresence = useShownPresence(profile.userId, summary?.status);
  const presence = summary ? livePresence : undefined;
  const [opening, setOpening] = useState(false);

  const close = async () => {
    await note.editor.save();
    if (stillOpen(profile)) useProfileModalStore.getState().closeProfile();
  };
  const sendMessage = async () => {
    if (!summary) return;
    setOpening(true);
    try {
      await openConversationFromProfile(summary);
      await close();
    } catch (error) {
      useToastStore.getState().error(describeError(error, 'social.directMessageOpenFailed'));
    } finally {
      setOpening(false);
    }
  };

  const name = summary
    ? (profileTitle(member, summary) ?? t('profile.modal.userFallback'))
    : t('profile.modal.loadingTitle');
  const canMessage = summary !== null && !summary.isCurrentUser && !summary.isBot;
  return (
    <Dialog
      open={open}
      onClose={() => void close()}
      title={name}
      closeLabel={t('profile.modal.closeAria')}
      className="profile-dialog"
      testId="profile-dialog"
      footer={
        canMessage ? (
          <Button
            variant="primary"
            icon={<MessageCircle />}
            busy={opening}
            onClick={() => void sendMessage()}
          >
            {opening ? t('profile.modal.messageOpening') : t('profile.modal.message')}
          </Button>
        ) : undefined
      }
    >
      <ProfileHeader
        userId={profile.userId}
        title={name}
        summary={summary}
        member={member}
        roles={allRoles}
        presence={presence}
      />
      <ProfileTabs label={name} summary={summary} roles={roles} note={note} />
    </Dialog>
  );
}

/**
 * The full profile of the user the `ProfileModalStore` names. Each opening is a fresh view (a new
 * summary and note); the last one stays mounted while the dialog plays its closing motion.
 */
export function ProfileDialog() {
  const profile = useProfileModalStore((state) => state.profile);
  const [view, setView] = useState<{ profile: OpenProfile; serial: number } | null>(null);
  if (profile && profile !== view?.profile) setView({ profile, serial: (view?.serial ?? 0) + 1 });
  if (!view) return null;
  return <ProfileView key={view.serial} profile={view.profile} open={profile === view.profile} />;
}
