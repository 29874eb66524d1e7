// One surface's rules as a working copy: loaded when the surface changes (the old copy is dropped,
// and a late answer for another surface is ignored), saved as a whole, then the server reloaded.
import { useCallback, useEffect, useState } from 'react';
import type { PermissionOverrideInput } from '../../core/api/serverApi';
import { translate } from '../../core/i18n';
import { describeError } from '../../core/session/describeError';
import { useToastStore } from '../../core/stores/toastStore';
import { reloadServerSnapshot } from '../serverReload';
import { toDrafts, withEveryoneFirst } from './overrideRules';
import type { DraftRule } from './overrideRules';
import { loadSurfaceRules, saveSurfaceRules } from './overrideSurfaces';
import type { SurfaceKind, SurfaceRef } from './overrideSurfaces';

/** `failed`: the rules are unknown, so nothing may be saved over them. */
export type RulesStatus = 'idle' | 'loading' | 'ready' | 'failed';

interface LoadedRules {
  status: RulesStatus;
  rules: DraftRule[];
}

export interface SurfaceRules extends LoadedRules {
  saving: boolean;
  setRules: (change: (rules: DraftRule[]) => DraftRule[]) => void;
  retry: () => void;
  /** Resolves true once the service took the rules. */
  save: (overrides: PermissionOverrideInput[]) => Promise<boolean>;
}

const NOTHING_LOADED = { request: '', status: 'idle', rules: [] } as const satisfies LoadedRules & {
  request: string;
};

export interface SurfaceRulesOptions {
  /** The sidebar editor always shows an Everyone rule, first. */
  everyoneFirst?: boolean;
}

export function useSurfaceRules(
  serverId: string,
  surface: SurfaceRef | null,
  { everyoneFirst = false }: SurfaceRulesOptions = {},
): SurfaceRules {
  const kind: SurfaceKind | null = surface?.kind ?? null;
  const id = surface?.id ?? null;
  const [attempt, setAttempt] = useState(0);
  // Tagged with the request it answers: a copy for any other surface or attempt counts as loading.
  const [loaded, setLoaded] = useState<LoadedRules & { request: string }>(NOTHING_LOADED);
  const [saving, setSaving] = useState(false);
  const request = kind === null || id === null ? null : `${kind}:${id}:${String(attempt)}`;

  useEffect(() => {
    if (kind === null || id === null || request === null) return;
    let current = true;
    loadSurfaceRules(serverId, { kind, id }).then(
      (rules) => {
        if (!current) return;
        const drafts = toDrafts(rules);
        const shown = everyoneFirst ? withEveryoneFirst(drafts) : drafts;
        setLoaded({ request, status: 'ready', rules: shown });
      },
      (error: unknown) => {
        if (!current) return;
        setLoaded({ request, status: 'failed', rules: [] });
        useToastStore
          .getState()
          .error(describeError(error, 'serverSettings.permissionsLoadFailed'));
      },
    );
    return () => {
      current = false;
    };
  }, [serverId, kind, id, request, everyoneFirst]);

  const current: LoadedRules =
    request === null
      ? { status: 'idle', rules: [] }
      : loaded.request === request
        ? loaded
        : { status: 'loading', rules: [] };

  const setRules = useCallback((change: (rules: DraftRule[]) => DraftRule[]) => {
    setLoaded((previous) =>
      previous.status === 'ready' ? { ...previous, rules: change(previous.rules) } : previous,
    );
  }, []);

  const retry = useCallback(() => {
    setAttempt((count) => count + 1);
  }, []);

  const save = async (overrides: PermissionOverrideInput[]): Promise<boolean> => {
    if (kind === null || id === null || current.status !== 'ready' || saving) return false;
    setSaving(true);
    try {
      await saveSurfaceRules(serverId, { kind, id }, overrides);
    } catch (error) {
      useToastStore
        .getState()
        .error(describeError(error, 'serverSettings.permissionsUpdateFailed'));
      return false;
    } finally {
      setSaving(false);
    }
    useToastStore.getState().success(translate('serverSettings.permissions.updateSuccess'));
    void reloadServerSnapshot(serverId);
    return true;
  };

  return { status: current.status, rules: current.rules, saving, setRules, retry, save };
}
