// The shape every operation of the catalogue shares: a method, a path under the API base with its
// parameters encoded, optional query, body and headers, and the parsed answer.
import { apiClient } from './client';

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

export type QueryValue = string | number | boolean | null | undefined;

export interface CallOptions {
  /** Sent as JSON. */
  body?: unknown;
  /** Query parameters; absent (undefined or null) ones are left out. */
  query?: Readonly<Record<string, QueryValue>>;
  headers?: Readonly<Record<string, string>>;
  signal?: AbortSignal;
}

function presentParams(query: CallOptions['query']): Record<string, string | number | boolean> {
  const params: Record<string, string | number | boolean> = {};
  for (const [name, value] of Object.entries(query ?? {})) {
    if (value !== undefined && value !== null) params[name] = value;
  }
  return params;
}

/** Sends one request and answers with the parsed body. */
export async function call<T>(
  method: HttpMethod,
  path: string,
  options: CallOptions = {},
): Promise<T> {
  const response = await apiClient.request<T>({
    method,
    url: path,
    data: options.body,
    params: presentParams(options.query),
    headers: options.headers,
    signal: options.signal,
  });
  return response.data;
}

/** Sends one request whose answer the client does not read. */
export async function callForNothing(
  method: HttpMethod,
  path: string,
  options: CallOptions = {},
): Promise<void> {
  await call<unknown>(method, path, options);
}

// URL parsers resolve "." and ".." segments (encoded or not), so those can only be refused.
const UNUSABLE_SEGMENTS = new Set(['', '.', '..']);

function encodeSegment(value: string): string {
  if (UNUSABLE_SEGMENTS.has(value)) throw new Error(`"${value}" is not a usable path parameter.`);
  return encodeURIComponent(value);
}

/**
 * Builds a path with every inserted value encoded as one segment, so an id or code from outside can
 * never reach another route: path`/servers/${serverId}/members/${userId}`.
 */
export function path(strings: TemplateStringsArray, ...values: string[]): string {
  return strings.reduce((built, part, index) => {
    const value = values[index];
    return value === undefined ? built + part : built + part + encodeSegment(value);
  }, '');
}
