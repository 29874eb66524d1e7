// The signed-in user's own record and avatar, other users' profiles and private notes.
import type {
  PickerEmoji,
  PrivateNote,
  ProfileSummary,
  UploadSession,
  UploadSessionRequest,
  User,
} from '../records';
import { call, path } from './http';

/** Any of these; `clearAboutMe` and `clearPronouns` empty those fields. */
export interface ProfileUpdate {
  displayName?: string;
  aboutMe?: string;
  clearAboutMe?: boolean;
  pronouns?: string;
  clearPronouns?: boolean;
  allowDirectMessagesFromNonFriends?: boolean;
  status?: User['status'];
}

export const userApi = {
  getMe: () => call<User>('GET', '/users/me'),

  updateMe: (body: ProfileUpdate) => call<User>('PATCH', '/users/me', { body }),

  createAvatarUploadSession: (body: UploadSessionRequest) =>
    call<UploadSession>('POST', '/users/me/avatar/upload-session', { body }),

  finalizeAvatarUpload: (objectKey: string) =>
    call<User>('POST', '/users/me/avatar/complete', { body: { objectKey } }),

  deleteAvatar: () => call<User>('DELETE', '/users/me/avatar'),

  getEmojis: () => call<PickerEmoji[]>('GET', '/users/me/emojis'),

  getProfileSummary: (userId: string) =>
    call<ProfileSummary>('GET', path`/users/${userId}/profile`),

  getNote: (userId: string) => call<PrivateNote>('GET', path`/users/${userId}/note`),

  saveNote: (userId: string, content: string) =>
    call<PrivateNote>('PUT', path`/users/${userId}/note`, { body: { content } }),
};
