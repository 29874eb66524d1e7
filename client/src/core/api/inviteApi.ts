// Invites as seen by the person invited.
import type { InvitePreview, Server } from '../records';
import { call, path } from './http';

export const inviteApi = {
  get: (code: string) => call<InvitePreview>('GET', path`/invites/${code}`),

  join: (code: string) => call<Server>('POST', path`/invites/${code}/join`),
};
