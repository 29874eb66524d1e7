// A sign-in handed over from the service's web pages, optionally with an invite to open afterwards.
import { authApi } from '../api/authApi';
import { describeError } from '../session/describeError';
import { useAuthStore } from '../stores/authStore';
import { useToastStore } from '../stores/toastStore';
import { handledHandoffCodes } from './handledCodes';
import { openInvite } from './inviteOpening';

export async function exchangeHandoff(code: string, inviteCode: string | null): Promise<void> {
  if (!handledHandoffCodes.take(code)) return;
  try {
    const { user, accessToken, refreshToken } = await authApi.exchangeHandoff(code);
    await useAuthStore.getState().setAuth(user, accessToken, refreshToken);
  } catch (error) {
    handledHandoffCodes.release(code);
    useToastStore.getState().error(describeError(error, 'app.handoff.failed'));
    return;
  }
  if (inviteCode) await openInvite(inviteCode);
}
