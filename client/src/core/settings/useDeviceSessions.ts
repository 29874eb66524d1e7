// The device sessions of the account: loaded when the section opens, reloaded after every revoke.
import { useEffect, useState } from 'react';
import { authApi } from '../api/authApi';
import { translate } from '../i18n';
import type { AuthSession } from '../records';
import { describeError } from '../session';
import { useToastStore } from '../stores/toastStore';

export type SessionListState =
  | { status: 'loading' }
  | { status: 'failed'; message: string }
  | { status: 'loaded'; sessions: AuthSession[] };

export interface DeviceSessions {
  list: SessionListState;
  /** Ids of the sessions whose revoke request is running. */
  revoking: ReadonlySet<string>;
  revokingOthers: boolean;
  revoke: (sessionId: string) => Promise<void>;
  revokeOthers: () => Promise<void>;
}

async function fetchSessionList(): Promise<SessionListState> {
  try {
    return { status: 'loaded', sessions: await authApi.getSessions() };
  } catch (error) {
    return { status: 'failed', message: describeError(error, 'settings.security.loadFailed') };
  }
}

export function useDeviceSessions(): DeviceSessions {
  const showSuccess = useToastStore((state) => state.success);
  const showError = useToastStore((state) => state.error);
  const [list, setList] = useState<SessionListState>({ status: 'loading' });
  const [revoking, setRevoking] = useState<ReadonlySet<string>>(new Set());
  const [revokingOthers, setRevokingOthers] = useState(false);

  useEffect(() => {
    let live = true;
    void fetchSessionList().then((next) => {
      if (live) setList(next);
    });
    return () => {
      live = false;
    };
  }, []);

  // A reload keeps the list on screen until the new one arrives.
  const load = async () => setList(await fetchSessionList());

  const revoke = async (sessionId: string) => {
    setRevoking((current) => new Set(current).add(sessionId));
    try {
      await authApi.revokeSession(sessionId);
      showSuccess(translate('settings.security.revokeSuccess'));
      await load();
    } catch (error) {
      showError(describeError(error, 'settings.security.revokeFailed'));
    } finally {
      setRevoking((current) => {
        const next = new Set(current);
        next.delete(sessionId);
        return next;
      });
    }
  };

  const revokeOthers = async () => {
    setRevokingOthers(true);
    try {
      await authApi.revokeOtherSessions();
      showSuccess(translate('settings.security.revokeOthersSuccess'));
      await load();
    } catch (error) {
      showError(describeError(error, 'settings.security.revokeFailed'));
    } finally {
      setRevokingOthers(false);
    }
  };

  return { list, revoking, revokingOthers, revoke, revokeOthers };
}
