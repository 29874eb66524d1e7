import { AxiosError, AxiosHeaders } from 'axios';
import type { InternalAxiosRequestConfig } from 'axios';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setLanguagePreference } from '../i18n';
import { describeError } from './describeError';

const config = { headers: new AxiosHeaders() } as InternalAxiosRequestConfig;

function answered(status: number, data: unknown): AxiosError {
  return new AxiosError(
    'failed',
    'ERR_BAD_RESPONSE',
    config,
    {},
    {
      status,
      statusText: '',
      data,
      headers: {},
      config,
    },
  );
}

function neverAnswered(): AxiosError {
  return new AxiosError('Network Error', 'ERR_NETWORK', config, {});
}

describe('describeError', () => {
  beforeEach(() => {
    setLanguagePreference('en');
  });
  afterEach(() => {
    setLanguagePreference('system');
  });

  it('fills a known code with its metadata', () => {
    const error = answered(429, {
      code: 'common.rate_limited',
      message: 'slow down',
      metadata: { retryAfterSeconds: 12 },
    });
    expect(describeError(error)).toBe('You are going too fast. Try again in 12 seconds.');
  });

  it('follows the active language', () => {
    setLanguagePreference('tr');
    const error = answered(400, { code: 'auth.invalid_credentials' });
    expect(describeError(error)).not.toBe('The username or password is incorrect.');
    setLanguagePreference('en');
    expect(describeError(error)).toBe('The username or password is incorrect.');
  });

  it.each([
    ['an unknown code', answered(400, { code: 'auth.something_new', message: 'x' })],
    ['no code', answered(500, { message: 'boom' })],
    ['a body that is not an error object', answered(502, '<html>bad gateway</html>')],
    ['something that is not a request failure', new TypeError('x is undefined')],
  ])("shows the caller's fallback for %s", (_case, error) => {
    expect(describeError(error, 'login.error.generic')).toBe('Something went wrong.');
  });

  it('falls back to the unexpected-error text when the caller names no fallback', () => {
    expect(describeError(answered(500, {}))).toBe('An unexpected error occurred.');
  });

  it('shows the network text when the service was never reached', () => {
    expect(describeError(neverAnswered(), 'login.error.generic')).toBe(
      'The server could not be reached. Check your connection and try again.',
    );
  });
});
