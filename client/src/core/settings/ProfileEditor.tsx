import { useRef } from 'react';
import { ImageUp, Save, Trash2 } from 'lucide-react';
import { useRunning } from '../../messaging/friends/useRunning';
import { useTranslation } from '../i18n';
import type { User } from '../records';
import { Avatar, Button, TextArea, TextField } from '../ui';
import {
  ABOUT_ME_MAX,
  AVATAR_TYPES,
  DISPLAY_NAME_MAX,
  PRONOUNS_MAX,
  removeAvatar,
  saveProfile,
  uploadAvatar,
} from './profileActions';
import { useProfileForm } from './useProfileForm';

const ICON = { size: 16, strokeWidth: 1.75 } as const;

function AvatarControls({ user }: { user: User }) {
  const { t } = useTranslation();
  const chooser = useRef<HTMLInputElement>(null);
  const upload = useRunning();
  const removal = useRunning();

  return (
    <div className="profile-card__avatar-actions">
      <input
        ref={chooser}
        type="file"
        accept={AVATAR_TYPES}
        hidden
        data-testid="avatar-input"
        onChange={(event) => {
          const input = event.currentTarget;
          const file = input.files?.[0];
          // Reset, so that choosing the same file again still counts as a change.
          input.value = '';
          if (file) upload.run(() => uploadAvatar(file));
        }}
      />
      <Button
        size="sm"
        variant="primary"
        icon={<ImageUp {...ICON} />}
        busy={upload.running}
        onClick={() => chooser.current?.click()}
        data-testid="avatar-upload"
      >
        {upload.running ? t('common.loading') : t('settings.profile.uploadAvatar')}
      </Button>
      <Button
        size="sm"
        variant="ghost"
        icon={<Trash2 {...ICON} />}
        busy={removal.running}
        disabled={!user.avatarUrl}
        onClick={() => removal.run(removeAvatar)}
        data-testid="avatar-remove"
      >
        {t('settings.profile.removeAvatar')}
      </Button>
    </div>
  );
}

/** The own card (picture, name, handle) and the fields others see, saved together. */
export function ProfileEditor({ user }: { user: User }) {
  const { t } = useTranslation();
  const { fields, change } = useProfileForm(user);
  const saving = useRunning();
  const blankName = fields.displayName.trim() === '';

  return (
    <section className="profile-card" data-testid="profile-editor">
      <div className="profile-card__identity">
        <Avatar id={user.id} name={user.displayName} imageUrl={user.avatarUrl} size="xl" />
        <div className="profile-card__names">
          <p className="profile-card__name" title={user.displayName}>
            {user.displayName}
          </p>
          <p className="profile-card__handle">@{user.username}</p>
          <AvatarControls user={user} />
        </div>
      </div>
      <form
        className="profile-card__form"
        onSubmit={(event) => {
          event.preventDefault();
          if (!blankName) saving.run(() => saveProfile(fields));
        }}
      >
        <TextField
          label={t('login.field.displayName')}
          value={fields.displayName}
          onValueChange={(value) => change('displayName', value)}
          maxLength={DISPLAY_NAME_MAX}
          required
          data-testid="profile-display-name"
        />
        <TextField
          label={t('settings.profile.pronounsLabel')}
          placeholder={t('settings.profile.pronounsPlaceholder')}
          value={fields.pronouns}
          onValueChange={(value) => change('pronouns', value)}
          maxLength={PRONOUNS_MAX}
          data-testid="profile-pronouns"
        />
        <div className="profile-card__about">
          <TextArea
            label={t('settings.profile.aboutMeLabel')}
            placeholder={t('settings.profile.aboutMePlaceholder')}
            value={fields.aboutMe}
            onValueChange={(value) => change('aboutMe', value)}
            maxLength={ABOUT_ME_MAX}
            rows={4}
            data-testid="profile-about-me"
          />
          <span className="profile-card__counter">
            {fields.aboutMe.length}/{ABOUT_ME_MAX}
          </span>
        </div>
        <div className="profile-card__save">
          <Button
            type="submit"
            variant="primary"
            icon={<Save {...ICON} />}
            busy={saving.running}
            disabled={blankName}
            data-testid="profile-save"
          >
            {saving.running ? t('settings.profile.saving') : t('settings.profile.save')}
          </Button>
        </div>
      </form>
    </section>
  );
}
