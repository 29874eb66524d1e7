import { LogOut, Settings, UserRound } from 'lucide-react';
import { useRef, useState } from 'react';
import { useVoiceLocation } from '../../voice/controls/useVoiceLocation';
import { useTranslation } from '../i18n';
import type { Presence } from '../records';
import { useAuthStore } from '../stores/authStore';
import { useEffectiveOwnPresence } from '../stores/ownPresence';
import { usePresencePreferenceStore } from '../stores/presencePreferenceStore';
import { useProfileModalStore } from '../stores/profileModalStore';
import { useRealtimeStore } from '../stores/realtimeStore';
import { useServerStore } from '../stores/serverStore';
import { setPresence } from '../stores/setPresence';
import { useVoiceStore } from '../stores/voiceStore';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { useSettingsDialogStore } from '../settings/settingsDialogStore';
import { Avatar, IconButton, Menu } from '../ui';
import type { MenuItem } from '../ui';
import { SignalBars } from './SignalBars';
import { hubSignal, voiceSignal } from './signals';
import './UserDock.css';

function openSettingsAt(section: 'profile' | 'audio'): void {
  useSettingsDialogStore.getState().openSettings(section);
}

const PRESENCE_CHOICES: readonly Presence[] = ['online', 'idle', 'dnd', 'offline'];

function PresenceButton() {
  const { t } = useTranslation();
  const presence = useEffectiveOwnPresence();
  const preference = usePresencePreferenceStore((state) => state.preference);
  const location = useVoiceLocation();
  const [open, setOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);

  const choose = async (choice: Presence) => {
    setOpen(false);
    setSaving(true);
    try {
      await setPresence(choice);
    } finally {
      setSaving(false);
    }
  };
  const entries: MenuItem[] = PRESENCE_CHOICES.map((choice) => ({
    id: choice,
    label: t(`presence.${choice}`),
    checked: choice === preference,
    onSelect: () => void choose(choice),
  }));

  return (
    <>
      <button
        ref={anchor}
        type="button"
        className="user-dock__presence"
        data-presence={presence}
        data-testid="presence-button"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => {
          setOpen((current) => !current);
        }}
      >
        <span className="user-dock__presence-dot" aria-hidden="true" />
        {saving ? t('dock.saving') : (location ?? t(`presence.${presence}`))}
      </button>
      <Menu
        open={open}
        onClose={() => {
          setOpen(false);
        }}
        anchor={anchor}
        entries={entries}
        label={t(`presence.${preference}`)}
        placement="top"
      />
    </>
  );
}

/** Who is signed in, how their links are doing, their presence, settings and sign-out. */
export function UserDock() {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const presence = useEffectiveOwnPresence();
  const hubStatus = useRealtimeStore((state) => state.status);
  const latency = useRealtimeStore((state) => state.latencyMs);
  const voiceScope = useVoiceStore((state) => state.activeScope);
  const voiceConnecting = useVoiceStore((state) => state.connecting);
  const voiceQuality = useVoiceStore((state) => state.connectionQuality);
  if (!user) return null;

  const openOwnProfile = () => {
    const { activeWorkspace } = useWorkspaceStore.getState();
    const serverId = activeWorkspace === 'server' ? useServerStore.getState().activeServerId : null;
    useProfileModalStore.getState().openProfile(user.id, serverId);
  };

  return (
    <section className="user-dock" data-testid="user-dock">
      <button
        type="button"
        className="user-dock__avatar"
        aria-label={t('dock.openProfile')}
        onClick={openOwnProfile}
      >
        <Avatar
          id={user.id}
          name={user.displayName || user.username}
          imageUrl={user.avatarUrl}
          presence={presence}
          maxInitials={1}
        />
      </button>
      <div className="user-dock__identity">
        <button
          type="button"
          className="user-dock__names"
          onClick={() => {
            openSettingsAt('profile');
          }}
        >
          <span className="user-dock__name" title={user.displayName} data-testid="dock-user-name">
            {user.displayName || user.username}
          </span>
          <span className="user-dock__handle">@{user.username}</span>
        </button>
        <span className="user-dock__signals">
          <SignalBars signal={hubSignal(t, hubStatus, latency)} testId="hub-signal" />
          <SignalBars
            signal={voiceSignal(t, {
              scope: voiceScope,
              connecting: voiceConnecting,
              quality: voiceQuality,
            })}
            testId="voice-signal"
          />
        </span>
        <PresenceButton />
        <span className="user-dock__actions">
          <IconButton
            label={t('dock.profile')}
            icon={<UserRound />}
            size="sm"
            onClick={() => {
              openSettingsAt('profile');
            }}
          />
          <IconButton
            label={t('common.settings')}
            icon={<Settings />}
            size="sm"
            onClick={() => {
              openSettingsAt('audio');
            }}
          />
          <IconButton
            label={t('dock.signOut')}
            icon={<LogOut />}
            size="sm"
            variant="danger"
            onClick={() => void useAuthStore.getState().logout()}
          />
        </span>
      </div>
    </section>
  );
}
