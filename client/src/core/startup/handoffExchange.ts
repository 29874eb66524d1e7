// A sign-in handed over from the service's web pages, optionally with an invite to open afterwards.
import { authApi } from '../api/authApi';
import { describeError } from '../session/describeError';
import { useAuthStore } from '../stores/authStore';
import { useToastStore } from '../stores/toastStore';
import { handledHandoffCodes } from './handledCodes';
import { openInvite } from './inviteOpening';

/** Whether a link may go on; declining leaves everything as it was. */
export type LinkConsent = () => Promise<boolean>;

const goAhead: LinkConsent = () => Promise.resolve(true);

export async function exchangeHandoff(
  code: string,
  inviteCode: string | null,
  consent: LinkConsent = goAhead,
): Promise<void> {
  if (!handledHandoffCodes.take(code)) return;
  try {
    if (!(await consent())) {
      handledHandoffCodes.release(code);
      return;
    }
    const { user, accessToken, refreshToken } = await authApi.exchangeHandoff(code);
    // The code's account takes the place of the one signed in here, which signs out first so that
    // none of its voice room, hub connection or stores outlive it.
    if (useAuthStore.getState().isAuthenticated) await useAuthStore.getState().logout();
    await useAuthStore.getState().setAuth(user, accessToken, refreshToken);
  } catch (error) {
    handledHandoffCodes.release(code);
    useToastStore.getState().error(describeError(error, 'app.handoff.failed'));
    return;
  }
  if (inviteCode) await openInvite(inviteCode);
}
