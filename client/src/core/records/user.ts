import type { Presence } from './presence';

/** The signed-in user. */
export interface User {
  id: string;
  username: string;
  displayName: string;
  email: string;
  avatarUrl: string | null;
  bannerUrl: string | null;
  aboutMe: string | null;
  pronouns: string | null;
  status: Presence;
  isPlatformAdmin: boolean;
  allowDirectMessagesFromNonFriends: boolean;
}

export interface AuthResponse {
  user: User;
  accessToken: string;
  refreshToken: string;
}

/** Body of a failed request; every member may be missing. */
export interface ApiError {
  code?: string;
  message?: string;
  metadata?: Record<string, unknown>;
}

export interface AuthSession {
  id: string;
  deviceLabel: string | null;
  userAgent: string | null;
  ipAddress: string | null;
  lastSeenAt: string | null;
  isCurrent: boolean;
}

export interface LegalDocumentSection {
  title: string;
  paragraphs?: string[];
  bullets?: string[];
}

export interface LegalDocument {
  slug: string;
  version: string;
  title: string;
  summary: string;
  eyebrow: string;
  updatedAt: string;
  requiredForRegistration: boolean;
  sections: LegalDocumentSection[];
}

export interface LegalCatalog {
  documents: LegalDocument[];
}

/** Where a presigned POST goes and what it must carry. */
export interface UploadSession {
  uploadUrl: string;
  fields: Record<string, string>;
  objectKey: string;
  publicUrl: string;
}
