// The sign-in and registration form without its view: the fields, what each mode requires of them,
// and the agreements a registration must carry.
import type { AcceptedLegalDocument, LoginRequest, RegisterRequest } from '../api/authApi';
import type { TranslationKey } from '../i18n';
import type { LegalDocument } from '../records';

export type AuthMode = 'login' | 'register';

export interface SignInFields {
  username: string;
  displayName: string;
  email: string;
  identifier: string;
  password: string;
}

export type FieldName = keyof SignInFields;
export type FieldErrors = Partial<Record<FieldName, TranslationKey>>;

/** Checked agreements: the version the user saw, by slug. */
export type AgreementSelections = Readonly<Record<string, string>>;

export const EMPTY_FIELDS: SignInFields = {
  username: '',
  displayName: '',
  email: '',
  identifier: '',
  password: '',
};

export const PASSWORD_MIN_LENGTH = 8;
export const USERNAME_MIN_LENGTH = 3;
export const USERNAME_MAX_LENGTH = 32;
export const DISPLAY_NAME_MAX_LENGTH = 64;

const USERNAME_PATTERN = /^[a-z0-9]+([._-]?[a-z0-9]+)*$/;
const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** In the order they appear, so the first error found is the first field to fix. */
export const FIELDS_BY_MODE: Record<AuthMode, readonly FieldName[]> = {
  login: ['identifier', 'password'],
  register: ['username', 'displayName', 'email', 'password'],
};

// User names are ASCII only, so the locale-independent lower-casing is the right one (a Turkish
// "I" must not become a dotless "ı").
export function normalizeUsername(typed: string): string {
  return typed.toLowerCase();
}

function usernameError(username: string): TranslationKey | undefined {
  const fits = username.length >= USERNAME_MIN_LENGTH && username.length <= USERNAME_MAX_LENGTH;
  return fits && USERNAME_PATTERN.test(username) ? undefined : 'errors.api.auth.username_invalid';
}

function passwordError(password: string): TranslationKey | undefined {
  // The placeholder states the rule ("At least 8 characters"); an empty password breaks it too.
  return password.length < PASSWORD_MIN_LENGTH ? 'login.placeholder.passwordRegister' : undefined;
}

function fieldError(name: FieldName, fields: SignInFields): TranslationKey | undefined {
  switch (name) {
    case 'username':
      return usernameError(fields.username);
    case 'displayName':
      // The field itself stops at the limit; nothing typed can break it.
      return undefined;
    case 'email': {
      const email = fields.email.trim();
      return EMAIL_PATTERN.test(email) ? undefined : 'errors.api.auth.email_invalid';
    }
    case 'identifier':
      return fields.identifier.trim() === '' ? 'errors.api.auth.credential_required' : undefined;
    case 'password':
      return passwordError(fields.password);
  }
}

export function validateFields(mode: AuthMode, fields: SignInFields): FieldErrors {
  const errors: FieldErrors = {};
  for (const name of FIELDS_BY_MODE[mode]) {
    const error = fieldError(name, fields);
    if (error) errors[name] = error;
  }
  return errors;
}

/** What the sign-in field holds after switching modes: the first of these the user already typed. */
export function identifierAfterSwitch(fields: SignInFields): string {
  return [fields.identifier, fields.email, fields.username].find((value) => value !== '') ?? '';
}

export function loginRequest(fields: SignInFields): LoginRequest {
  return { identifier: fields.identifier.trim(), password: fields.password };
}

export function registerRequest(
  fields: SignInFields,
  accepted: AcceptedLegalDocument[],
): RegisterRequest {
  const displayName = fields.displayName.trim();
  return {
    username: fields.username,
    ...(displayName === '' ? {} : { displayName }),
    email: fields.email.trim(),
    password: fields.password,
    acceptedLegalDocuments: accepted,
  };
}

export function requiredDocuments(documents: readonly LegalDocument[]): LegalDocument[] {
  return documents.filter((document) => document.requiredForRegistration);
}

/**
 * The agreements to send, or why registration cannot go on: a catalogue that is not there (still
 * loading, failed, or listing nothing required) or a required document not checked at its current
 * version.
 */
export function acceptedAgreements(
  documents: readonly LegalDocument[] | null,
  selections: AgreementSelections,
): { accepted: AcceptedLegalDocument[] } | { problem: TranslationKey } {
  const required = requiredDocuments(documents ?? []);
  if (required.length === 0) return { problem: 'login.error.legalLoadingRetry' };
  const allChecked = required.every((document) => selections[document.slug] === document.version);
  if (!allChecked) return { problem: 'login.error.legalAcceptanceRequired' };
  return { accepted: required.map(({ slug, version }) => ({ slug, version })) };
}
