// The own profile's requests. Each applies the returned user to the auth store and reports its
// result as one toast; a failure changes nothing.
import { uploadForPurpose } from '../../messaging/attachments/uploadForPurpose';
import { userApi } from '../api/userApi';
import type { ProfileUpdate } from '../api/userApi';
import { translate } from '../i18n';
import type { TranslationKey } from '../i18n';
import type { User } from '../records';
import { describeError } from '../session/describeError';
import { useAuthStore } from '../stores/authStore';
import { useToastStore } from '../stores/toastStore';

export const AVATAR_TYPES = 'image/png,image/jpeg,image/webp';
export const DISPLAY_NAME_MAX = 64;
export const PRONOUNS_MAX = 32;
export const ABOUT_ME_MAX = 1000;

export interface ProfileFields {
  displayName: string;
  pronouns: string;
  aboutMe: string;
}

/** Trimmed texts; a blank about-me or pronouns is cleared rather than sent empty. */
export function profileUpdateOf(fields: ProfileFields): ProfileUpdate {
  const aboutMe = fields.aboutMe.trim();
  const pronouns = fields.pronouns.trim();
  return {
    displayName: fields.displayName.trim(),
    ...(aboutMe ? { aboutMe } : { clearAboutMe: true }),
    ...(pronouns ? { pronouns } : { clearPronouns: true }),
  };
}

async function run(
  request: () => Promise<User>,
  apply: (user: User) => Partial<User>,
  success: (user: User) => TranslationKey,
  failure: TranslationKey,
): Promise<boolean> {
  const toasts = useToastStore.getState();
  let user: User;
  try {
    user = await request();
  } catch (error) {
    toasts.error(describeError(error, failure));
    return false;
  }
  useAuthStore.getState().updateUser(apply(user));
  toasts.success(translate(success(user)));
  return true;
}

export function saveProfile(fields: ProfileFields): Promise<boolean> {
  return run(
    () => userApi.updateMe(profileUpdateOf(fields)),
    ({ displayName, avatarUrl, aboutMe, pronouns }) => ({
      displayName,
      avatarUrl,
      aboutMe,
      pronouns,
    }),
    () => 'settings.toast.profileUpdated',
    'settings.toast.profileUpdateFailed',
  );
}

export function uploadAvatar(file: File): Promise<boolean> {
  return run(
    () =>
      uploadForPurpose(file, {
        openSession: userApi.createAvatarUploadSession,
        complete: userApi.finalizeAvatarUpload,
      }),
    ({ displayName, avatarUrl }) => ({ displayName, avatarUrl }),
    () => 'settings.toast.avatarUpdated',
    'settings.toast.avatarUpdateFailed',
  );
}

export function removeAvatar(): Promise<boolean> {
  return run(
    () => userApi.deleteAvatar(),
    ({ avatarUrl }) => ({ avatarUrl }),
    () => 'settings.toast.avatarRemoved',
    'settings.toast.avatarRemoveFailed',
  );
}

/** Sends the opposite of the current choice and keeps what the service answers. */
export function toggleDirectMessages(current: boolean): Promise<boolean> {
  return run(
    () => userApi.updateMe({ allowDirectMessagesFromNonFriends: !current }),
    ({ allowDirectMessagesFromNonFriends }) => ({ allowDirectMessagesFromNonFriends }),
    ({ allowDirectMessagesFromNonFriends }) =>
      allowDirectMessagesFromNonFriends
        ? 'settings.toast.directMessagesEnabled'
        : 'settings.toast.directMessagesDisabled',
    'settings.toast.directMessagesFailed',
  );
}
