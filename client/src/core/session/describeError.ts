// A failed request as the text a user reads: the service's error code when the dictionary knows it,
// the network text when the service was never reached, otherwise the caller's own fallback.
import { isAxiosError } from 'axios';
import { isTranslationKey, translate } from '../i18n';
import type { TranslationKey, TranslationValues } from '../i18n';
import { isJsonObject } from '../records';
import type { ApiError } from '../records';

/** The error body of a failed API request, when it has one. */
export function readApiError(error: unknown): ApiError | null {
  if (!isAxiosError(error) || !isJsonObject(error.response?.data)) return null;
  const { code, message, metadata } = error.response.data;
  return {
    code: typeof code === 'string' ? code : undefined,
    message: typeof message === 'string' ? message : undefined,
    metadata: isJsonObject(metadata) ? metadata : undefined,
  };
}

// Numbers stay numbers (a text may format or count them); everything else becomes text.
function metadataValues(metadata: Record<string, unknown> | undefined): TranslationValues {
  const values: Record<string, string | number> = {};
  for (const [name, value] of Object.entries(metadata ?? {})) {
    if (value === null || value === undefined) continue;
    values[name] =
      typeof value === 'number' ? value : typeof value === 'string' ? value : JSON.stringify(value);
  }
  return values;
}

function neverAnswered(error: unknown): boolean {
  return isAxiosError(error) && error.response === undefined;
}

export function describeError(
  error: unknown,
  fallbackKey: TranslationKey = 'errors.common.unexpected',
  values?: TranslationValues,
): string {
  const body = readApiError(error);
  if (body?.code) {
    const key = `errors.api.${body.code}`;
    if (isTranslationKey(key)) return translate(key, metadataValues(body.metadata));
  }
  if (neverAnswered(error)) return translate('errors.common.network');
  return translate(fallbackKey, values);
}
