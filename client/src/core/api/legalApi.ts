// The agreements a new account accepts.
import type { LegalCatalog } from '../records';
import { call } from './http';

export const legalApi = {
  getCatalog: () => call<LegalCatalog>('GET', '/legal/catalog'),
};
