// Link previews of addresses typed into a composer; the one request a caller can cancel.
import type { LinkPreview } from '../records';
import { call } from './http';

export const linkPreviewApi = {
  resolve: (url: string, signal?: AbortSignal) =>
    call<LinkPreview>('POST', '/link-previews/resolve', { body: { url }, signal }),
};
