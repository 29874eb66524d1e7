// One surface's rules as a working copy: loaded when the surface changes (the old copy is dropped,
// and a late answer for another surface is ignored), saved as a whole, then the server reloaded.
import { useCallback, useEffect, useState } from 'react';
import type { PermissionOverrideInput } from '../../core/api/serverApi';
import { translate } from '../../core/i18n';
import { describeError } from '../../core/session/describeError';
import { refreshServerStructure } from '../../core/stores/serverBundleLoad';
import { useToastStore } from '../../core/stores/toastStore';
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
  const [loaded, setLoaded] = useState<LoadedRules>({ status: 'idle', rules: [] });
  const [attempt, setAttempt] = useState(0);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (kind === null || id === null) {
      setLoaded({ status: 'idle', rules: [] });
      return;
    }
    let current = true;
    setLoaded({ status: 'loading', rules: [] });
    loadSurfaceRules(serverId, { kind, id }).then(
      (rules) => {
        if (!current) return;
        const drafts = toDrafts(rules);
        setLoaded({ status: 'ready', rules: everyoneFirst ? withEveryoneFirst(drafts) : drafts });
      },
      (error: unknown) => {
        if (!current) return;
        setLoaded({ status: 'failed', rules: [] });
        useToastStore
          .getState()
          .error(describeError(error, 'serverSettings.permissionsLoadFailed'));
      },
    );
    return () => {
      current = false;
    };
  }, [serverId, kind, id, attempt, everyoneFirst]);

  const setRules = useCallback((change: (rules: DraftRule[]) => DraftRule[]) => {
    setLoaded((previous) =>
      previous.status === 'ready' ? { ...previous, rules: change(previous.rules) } : previous,
    );
  }, []);

  const retry = useCallback(() => {
    setAttempt((count) => count + 1);
  }, []);

  const save = async (overrides: PermissionOverrideInput[]): Promise<boolean> => {
    if (kind === null || id === null || loaded.status !== 'ready' || saving) return false;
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
    refreshServerStructure(serverId).catch((error: unknown) => {
      console.warn('[app] server reload after a permission change failed', error);
    });
    return true;
  };

  return { ...loaded, saving, setRules, retry, save };
}
