// The state and actions of the sign-in and registration form; the view only renders them.
import { useRef, useState } from 'react';
import { authApi } from '../api/authApi';
import type { TranslationKey } from '../i18n';
import type { AuthResponse } from '../records';
import { describeError } from '../session';
import { useAuthStore } from '../stores/authStore';
import {
  EMPTY_FIELDS,
  FIELDS_BY_MODE,
  acceptedAgreements,
  identifierAfterSwitch,
  loginRequest,
  normalizeUsername,
  registerRequest,
  validateFields,
} from './signInForm';
import type {
  AgreementSelections,
  AuthMode,
  FieldErrors,
  FieldName,
  SignInFields,
} from './signInForm';
import { useLegalCatalog } from './useLegalCatalog';
import type { LegalCatalogState } from './useLegalCatalog';

export interface SignInForm {
  mode: AuthMode;
  fields: SignInFields;
  fieldErrors: FieldErrors;
  /** The failure of the last submit, already in the user's words. */
  formError: string | null;
  agreementError: TranslationKey | null;
  busy: boolean;
  catalog: LegalCatalogState;
  selections: AgreementSelections;
  setField: (name: FieldName, value: string) => void;
  setAgreement: (slug: string, version: string, checked: boolean) => void;
  switchMode: () => void;
  /** Resolves with the first field that needs fixing, if any. */
  submit: () => Promise<FieldName | null>;
}

function withoutKey<T extends object>(record: T, key: string): T {
  return Object.fromEntries(Object.entries(record).filter(([name]) => name !== key)) as T;
}

export function useSignInForm(): SignInForm {
  const setAuth = useAuthStore((state) => state.setAuth);
  const legal = useLegalCatalog();
  const [mode, setMode] = useState<AuthMode>('login');
  const [fields, setFields] = useState<SignInFields>(EMPTY_FIELDS);
  const [fieldErrors, setFieldErrors] = useState<FieldErrors>({});
  const [formError, setFormError] = useState<string | null>(null);
  const [agreementError, setAgreementError] = useState<TranslationKey | null>(null);
  const [selections, setSelections] = useState<AgreementSelections>({});
  const [busy, setBusy] = useState(false);
  // Two quick presses of Enter arrive before the first one's render: only one request may go out.
  const inFlight = useRef(false);

  const setField = (name: FieldName, value: string) => {
    const next = name === 'username' ? normalizeUsername(value) : value;
    setFields((current) => ({ ...current, [name]: next }));
    setFieldErrors((current) => (name in current ? withoutKey(current, name) : current));
  };

  const setAgreement = (slug: string, version: string, checked: boolean) => {
    setAgreementError(null);
    setSelections((current) => {
      const rest = withoutKey(current, slug);
      return checked ? { ...rest, [slug]: version } : rest;
    });
  };

  const switchMode = () => {
    const next: AuthMode = mode === 'login' ? 'register' : 'login';
    setMode(next);
    setFormError(null);
    setAgreementError(null);
    setFieldErrors({});
    setSelections({});
    setFields((current) => ({ ...current, identifier: identifierAfterSwitch(current) }));
    if (next === 'register') legal.ensureLoaded();
  };

  const send = (): Promise<AuthResponse> | TranslationKey => {
    if (mode === 'login') return authApi.login(loginRequest(fields));
    const documents = legal.state.status === 'loaded' ? legal.state.documents : null;
    const agreements = acceptedAgreements(documents, selections);
    if ('problem' in agreements) return agreements.problem;
    return authApi.register(registerRequest(fields, agreements.accepted));
  };

  const submit = async (): Promise<FieldName | null> => {
    if (inFlight.current) return null;
    setFormError(null);
    const errors = validateFields(mode, fields);
    setFieldErrors(errors);
    const firstInvalid = FIELDS_BY_MODE[mode].find((name) => errors[name]) ?? null;
    if (firstInvalid) return firstInvalid;
    const request = send();
    if (typeof request === 'string') {
      setAgreementError(request);
      return null;
    }
    setAgreementError(null);
    inFlight.current = true;
    setBusy(true);
    try {
      const answer = await request;
      await setAuth(answer.user, answer.accessToken, answer.refreshToken);
    } catch (error) {
      setFormError(describeError(error, 'login.error.generic'));
    } finally {
      inFlight.current = false;
      setBusy(false);
    }
    return null;
  };

  return {
    mode,
    fields,
    fieldErrors,
    formError,
    agreementError,
    busy,
    catalog: legal.state,
    selections,
    setField,
    setAgreement,
    switchMode,
    submit,
  };
}
