// Links that start the client somewhere: the page's own address (browser handoff), the URLs the
// desktop application was opened with and those it receives later, and the invite held for sign-in.
import { useEffect, useRef } from 'react';
import { getCurrentDeepLinks, isDesktopFlag, onDeepLinkUrls } from '../host';
import { translate } from '../i18n';
import { useAuthStore } from '../stores/authStore';
import { useToastStore } from '../stores/toastStore';
import { firstDeepLinkTarget, pageAddressTarget } from './deepLink';
import type { DeepLinkTarget } from './deepLink';
import { openInvite } from './inviteOpening';
import {
  holdJumpLink,
  JUMP_PARAMETER,
  openJumpLink,
  parseJumpParameter,
  takeHeldJumpLink,
} from './jumpLink';
import { handleLinkTarget, usePendingInviteStore } from './pendingInvite';

function handleUrlList(urls: readonly string[]): void {
  const target = firstDeepLinkTarget(urls);
  if (target) handleLinkTarget(target);
}

/**
 * Reads `code`, `invite` and `jump` from the address and removes them so a reload does not repeat
 * them. The jump is held for the workspace at once; a sign-in code or invite is answered for later,
 * once it is known who is signed in.
 */
function takePageAddressTarget(): DeepLinkTarget | null {
  const target = pageAddressTarget(window.location.search);
  const jump = parseJumpParameter(new URLSearchParams(window.location.search).get(JUMP_PARAMETER));
  if (!target.handoffCode && !target.inviteCode && !jump) return null;
  const url = new URL(window.location.href);
  url.searchParams.delete('code');
  url.searchParams.delete('invite');
  url.searchParams.delete(JUMP_PARAMETER);
  window.history.replaceState(window.history.state, '', url.pathname + url.search + url.hash);
  if (jump) holdJumpLink(jump);
  return target.handoffCode || target.inviteCode ? target : null;
}

async function bootstrapDeepLinks(isLive: () => boolean) {
  const unsubscribe = await onDeepLinkUrls(handleUrlList);
  if (!isLive()) return unsubscribe;
  const launchUrls = await getCurrentDeepLinks();
  if (isLive() && launchUrls) handleUrlList(launchUrls);
  return unsubscribe;
}

/**
 * `restored` turns true once the stored session is known: whether a link asks first depends on
 * who is signed in, so no link is handled before.
 */
export function useLinkBootstrap(restored: boolean): void {
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  const pendingInvite = usePendingInviteStore((state) => state.code);

  // Taken from the address as the app mounts, before the workspace opens a channel of its own.
  const addressTarget = useRef<DeepLinkTarget | null>(null);
  useEffect(() => {
    addressTarget.current ??= takePageAddressTarget();
  }, []);
  useEffect(() => {
    const target = addressTarget.current;
    if (!restored || !target) return;
    addressTarget.current = null;
    handleLinkTarget(target);
  }, [restored]);

  useEffect(() => {
    if (!signedIn) return;
    const jump = takeHeldJumpLink();
    if (jump) void openJumpLink(jump);
  }, [signedIn]);

  useEffect(() => {
    if (!signedIn || pendingInvite === null) return;
    const code = usePendingInviteStore.getState().take();
    if (code) void openInvite(code);
  }, [signedIn, pendingInvite]);

  useEffect(() => {
    if (!restored || !isDesktopFlag()) return undefined;
    let live = true;
    let unsubscribe: (() => void) | null = null;
    bootstrapDeepLinks(() => live)
      .then((stop) => {
        if (live) unsubscribe = stop;
        else stop();
      })
      .catch((error: unknown) => {
        console.warn('[app] deep link bootstrap failed', error);
        if (live) useToastStore.getState().error(translate('app.updater.deepLinkFailed'));
      });
    return () => {
      live = false;
      unsubscribe?.();
    };
  }, [restored]);
}
