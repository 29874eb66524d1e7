import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authApi } from '../api/authApi';
import { legalApi } from '../api/legalApi';
import { setLanguagePreference } from '../i18n';
import type { AuthResponse, LegalDocument } from '../records';
import { forgetCachedTokens } from '../session/storedSession';
import { useAuthStore } from '../stores/authStore';
import { apiFailure, networkFailure } from '../testing/apiFailure.testkit';
import { settle, typeInto } from '../testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { SignInScreen } from './SignInScreen';

function aDocument(slug: string, requiredForRegistration = true): LegalDocument {
  return {
    slug,
    version: `${slug}-v2`,
    title: `${slug} title`,
    summary: `${slug} summary`,
    eyebrow: 'Agreement',
    updatedAt: '2026-11-01',
    requiredForRegistration,
    sections: [{ title: 'Scope', paragraphs: ['First paragraph.'], bullets: ['One point.'] }],
  };
}

const answer: AuthResponse = {
  user: {
    id: 'u1',
    username: 'robin',
    displayName: 'Robin',
    email: 'robin@example.test',
    avatarUrl: null,
    bannerUrl: null,
    aboutMe: null,
    pronouns: null,
    status: 'online',
    isPlatformAdmin: false,
    allowDirectMessagesFromNonFriends: true,
  },
  accessToken: 'access',
  refreshToken: 'refresh',
};

beforeEach(() => {
  setLanguagePreference('en');
  vi.spyOn(legalApi, 'getCatalog').mockResolvedValue({
    documents: [aDocument('terms'), aDocument('marketing', false), aDocument('privacy')],
  });
});

afterEach(() => {
  unmountAll();
  setLanguagePreference('system');
  useAuthStore.setState({ user: null, isAuthenticated: false });
  window.localStorage.clear();
  forgetCachedTokens();
});

const byTestId = (scope: ParentNode, id: string): HTMLElement => {
  const element = scope.querySelector<HTMLElement>(`[data-testid="${id}"]`);
  if (!element) throw new Error(`no element with data-testid ${id}`);
  return element;
};
const field = (page: ParentNode, name: string) =>
  byTestId(page, `signin-${name}`) as HTMLInputElement;
const hintOf = (input: HTMLInputElement) =>
  input.ownerDocument.getElementById(input.getAttribute('aria-describedby') ?? '')?.textContent;

async function fill(page: ParentNode, values: Record<string, string>) {
  for (const [name, value] of Object.entries(values)) await typeInto(field(page, name), value);
}

async function click(element: HTMLElement) {
  await act(async () => {
    element.click();
    await Promise.resolve();
  });
  await settle();
}

async function openRegistration(page: ParentNode) {
  await click(byTestId(page, 'signin-switch'));
}

async function checkAgreement(page: ParentNode, slug: string) {
  await click(byTestId(page, `signin-legal-${slug}`));
}

interface ValidationCase {
  mode: 'login' | 'register';
  values: Record<string, string>;
  errors: Record<string, string>;
}

describe('sign-in form validation', () => {
  it.each<ValidationCase>([
    {
      mode: 'login',
      values: {},
      errors: {
        identifier: 'Enter your username or email and your password.',
        password: 'At least 8 characters',
      },
    },
    {
      mode: 'login',
      values: { identifier: 'robin', password: '1234567' },
      errors: { password: 'At least 8 characters' },
    },
    {
      mode: 'register',
      values: { username: 'a_', email: 'not-an-address', password: '1234567' },
      errors: {
        username:
          'Usernames are 3-32 characters and use lowercase English letters, numbers, and .-_ only.',
        email: 'Enter a valid email address.',
        password: 'At least 8 characters',
      },
    },
    {
      mode: 'register',
      values: { username: '', email: '', displayName: 'Robin' },
      errors: {
        username:
          'Usernames are 3-32 characters and use lowercase English letters, numbers, and .-_ only.',
        email: 'Enter a valid email address.',
        password: 'At least 8 characters',
      },
    },
  ])('refuses $mode with $values, sends nothing, focuses the first field to fix', async (c) => {
    const login = vi.spyOn(authApi, 'login');
    const register = vi.spyOn(authApi, 'register');
    const page = await mountInDocument(<SignInScreen />);
    if (c.mode === 'register') await openRegistration(page);
    await fill(page, c.values);
    await click(byTestId(page, 'signin-submit'));

    const shown = Object.fromEntries(
      [...page.querySelectorAll<HTMLInputElement>('input[aria-invalid="true"]')].map(
        (input): [string, string | null | undefined] => [
          (input.dataset.testid ?? '').replace('signin-', ''),
          hintOf(input),
        ],
      ),
    );
    expect(shown).toEqual(c.errors);
    expect(document.activeElement).toBe(field(page, Object.keys(c.errors)[0] ?? ''));
    expect(login).not.toHaveBeenCalled();
    expect(register).not.toHaveBeenCalled();
  });

  it('lower-cases the user name as it is typed and clears a field error on change', async () => {
    const page = await mountInDocument(<SignInScreen />);
    await openRegistration(page);
    await click(byTestId(page, 'signin-submit'));
    expect(field(page, 'username').getAttribute('aria-invalid')).toBe('true');

    await typeInto(field(page, 'username'), 'Robin.Reef');
    expect(field(page, 'username').value).toBe('robin.reef');
    expect(field(page, 'username').getAttribute('aria-invalid')).toBeNull();
    expect(hintOf(field(page, 'username'))).toBe(
      'Use lowercase English letters, numbers, and .-_ only.',
    );
  });
});

describe('switching modes', () => {
  it('carries what was typed into the sign-in field and drops errors and agreement choices', async () => {
    vi.spyOn(authApi, 'login').mockRejectedValue(networkFailure());
    const page = await mountInDocument(<SignInScreen />);
    await fill(page, { identifier: 'someone', password: 'password-1' });
    await click(byTestId(page, 'signin-submit'));
    expect(byTestId(page, 'signin-error').textContent).toBe(
      'The server could not be reached. Check your connection and try again.',
    );

    await openRegistration(page);
    expect(page.querySelector('[data-testid="signin-error"]')).toBeNull();
    expect(byTestId(page, 'signin-mode').textContent).toBe('Create account');
    expect(document.activeElement).toBe(field(page, 'username'));
    await fill(page, { username: 'robin', email: 'robin@example.test' });
    await checkAgreement(page, 'terms');
    await click(byTestId(page, 'signin-submit'));
    expect(byTestId(page, 'signin-legal-error')).toBeTruthy();

    await click(byTestId(page, 'signin-switch'));
    expect(field(page, 'identifier').value).toBe('someone');
    await typeInto(field(page, 'identifier'), '');
    await openRegistration(page);
    expect(page.querySelector('[data-testid="signin-legal-error"]')).toBeNull();
    expect((byTestId(page, 'signin-legal-terms') as HTMLInputElement).checked).toBe(false);
    await click(byTestId(page, 'signin-switch'));
    expect(field(page, 'identifier').value).toBe('robin@example.test');
    expect(legalApi.getCatalog).toHaveBeenCalledTimes(1);
  });
});

describe('submitting', () => {
  it('disables the button while the request runs and sends it once', async () => {
    let finish: (value: AuthResponse) => void = () => undefined;
    const login = vi
      .spyOn(authApi, 'login')
      .mockReturnValue(new Promise((resolve) => (finish = resolve)));
    const page = await mountInDocument(<SignInScreen />);
    await fill(page, { identifier: ' robin ', password: 'password-1' });
    const submit = byTestId(page, 'signin-submit') as HTMLButtonElement;
    await act(async () => {
      submit.form?.requestSubmit();
      submit.form?.requestSubmit();
      await Promise.resolve();
    });

    expect(submit.disabled).toBe(true);
    expect(submit.textContent).toBe('Continuing...');
    expect(login).toHaveBeenCalledTimes(1);
    expect(login).toHaveBeenCalledWith({ identifier: 'robin', password: 'password-1' });

    await act(async () => {
      finish(answer);
      await Promise.resolve();
    });
    await settle();
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, user: answer.user });
  });

  it.each([
    [
      apiFailure(400, { code: 'auth.invalid_credentials' }),
      'The username or password is incorrect.',
    ],
    [apiFailure(500, { code: 'auth.something_new' }), 'Something went wrong.'],
  ])('shows the failure in the form and leaves the button usable', async (failure, text) => {
    vi.spyOn(authApi, 'login').mockRejectedValue(failure);
    const page = await mountInDocument(<SignInScreen />);
    await fill(page, { identifier: 'robin', password: 'password-1' });
    await click(byTestId(page, 'signin-submit'));

    expect(byTestId(page, 'signin-error').textContent).toBe(text);
    expect((byTestId(page, 'signin-submit') as HTMLButtonElement).disabled).toBe(false);
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it('registers with every required agreement at its current version', async () => {
    const register = vi.spyOn(authApi, 'register').mockResolvedValue(answer);
    const page = await mountInDocument(<SignInScreen />);
    await openRegistration(page);
    expect(page.querySelector('[data-testid="signin-legal-marketing"]')).toBeNull();
    await fill(page, {
      username: 'robin',
      displayName: '   ',
      email: ' robin@example.test ',
      password: 'password-1',
    });
    await checkAgreement(page, 'terms');
    await click(byTestId(page, 'signin-submit'));
    expect(byTestId(page, 'signin-legal-error').textContent).toBe(
      'You must accept every current agreement to complete registration.',
    );
    expect(register).not.toHaveBeenCalled();

    await checkAgreement(page, 'privacy');
    await click(byTestId(page, 'signin-submit'));
    expect(register).toHaveBeenCalledWith({
      username: 'robin',
      email: 'robin@example.test',
      password: 'password-1',
      acceptedLegalDocuments: [
        { slug: 'terms', version: 'terms-v2' },
        { slug: 'privacy', version: 'privacy-v2' },
      ],
    });
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });

  it('sends no registration while the agreements could not be loaded', async () => {
    vi.mocked(legalApi.getCatalog).mockRejectedValue(networkFailure());
    const register = vi.spyOn(authApi, 'register');
    const page = await mountInDocument(<SignInScreen />);
    await openRegistration(page);
    expect(byTestId(page, 'signin-legal').textContent).toContain(
      'The server could not be reached.',
    );
    await fill(page, { username: 'robin', email: 'robin@example.test', password: 'password-1' });
    await click(byTestId(page, 'signin-submit'));

    expect(byTestId(page, 'signin-legal-error').textContent).toBe(
      'Please try again while the agreements are loading.',
    );
    expect(register).not.toHaveBeenCalled();
  });
});

describe('agreement reader', () => {
  it('shows the whole text, closes on Escape and gives the focus back', async () => {
    const page = await mountInDocument(<SignInScreen />);
    await openRegistration(page);
    const opener = byTestId(page, 'signin-legal-open-terms');
    opener.focus();
    await click(opener);
    const dialog = byTestId(document, 'legal-dialog');
    expect(dialog.textContent).toContain('terms title');
    expect(dialog.textContent).toContain('Version: 2026-11-01');
    expect(dialog.textContent).toContain('First paragraph.');
    expect(dialog.textContent).toContain('One point.');
    expect(document.activeElement).toBe(byTestId(document, 'legal-dialog-close'));

    await act(async () => {
      dialog.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      await Promise.resolve();
    });
    expect(document.querySelector('[data-testid="legal-dialog"]')).toBeNull();
    expect(document.activeElement).toBe(byTestId(page, 'signin-legal-open-terms'));
  });
});
