import type { HTMLInputTypeAttribute } from 'react';
import { useTranslation } from '../i18n';
import type { TranslationKey } from '../i18n';
import { TextField } from '../ui/TextField';
import { DISPLAY_NAME_MAX_LENGTH } from './signInForm';
import type { AuthMode, FieldErrors, FieldName, SignInFields } from './signInForm';
import { FIELDS_BY_MODE } from './signInForm';

interface FieldLook {
  label: TranslationKey;
  placeholder: TranslationKey;
  type: HTMLInputTypeAttribute;
  autoComplete: string;
  hint?: TranslationKey;
  maxLength?: number;
}

function lookOf(name: FieldName, mode: AuthMode): FieldLook {
  switch (name) {
    case 'username':
      return {
        label: 'login.field.username',
        placeholder: 'login.placeholder.username',
        type: 'text',
        autoComplete: 'username',
        hint: 'login.usernameHint',
      };
    case 'displayName':
      return {
        label: 'login.field.displayName',
        placeholder: 'login.placeholder.displayName',
        type: 'text',
        autoComplete: 'nickname',
        maxLength: DISPLAY_NAME_MAX_LENGTH,
      };
    case 'email':
      return {
        label: 'login.field.email',
        placeholder: 'login.placeholder.email',
        type: 'email',
        autoComplete: 'email',
      };
    case 'identifier':
      return {
        label: 'login.field.identifier',
        placeholder: 'login.placeholder.identifier',
        type: 'text',
        autoComplete: 'username',
      };
    case 'password':
      return mode === 'login'
        ? {
            label: 'login.field.password',
            placeholder: 'login.placeholder.passwordLogin',
            type: 'password',
            autoComplete: 'current-password',
          }
        : {
            label: 'login.field.password',
            placeholder: 'login.placeholder.passwordRegister',
            type: 'password',
            autoComplete: 'new-password',
          };
  }
}

export interface CredentialFieldsProps {
  mode: AuthMode;
  fields: SignInFields;
  errors: FieldErrors;
  idOf: (name: FieldName) => string;
  onChange: (name: FieldName, value: string) => void;
}

/** The text fields of the active mode; the first one takes the focus when the mode opens. */
export function CredentialFields({ mode, fields, errors, idOf, onChange }: CredentialFieldsProps) {
  const { t } = useTranslation();
  return (
    <div className="signin-fields">
      {FIELDS_BY_MODE[mode].map((name, index) => {
        const look = lookOf(name, mode);
        const error = errors[name];
        return (
          <TextField
            key={`${mode}-${name}`}
            id={idOf(name)}
            className={error ? 'signin-field signin-field--invalid' : 'signin-field'}
            label={t(look.label)}
            placeholder={t(look.placeholder)}
            type={look.type}
            autoComplete={look.autoComplete}
            maxLength={look.maxLength}
            autoCapitalize="off"
            autoFocus={index === 0}
            error={error ? t(error) : undefined}
            hint={look.hint ? t(look.hint) : undefined}
            value={fields[name]}
            onValueChange={(value) => onChange(name, value)}
            data-testid={`signin-${name}`}
          />
        );
      })}
    </div>
  );
}
