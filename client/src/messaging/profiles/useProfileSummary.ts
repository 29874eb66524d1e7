import { useEffect, useState } from 'react';
import { userApi } from '../../core/api/userApi';
import type { ProfileSummary } from '../../core/records';
import { describeError } from '../../core/session/describeError';
import { useProfileModalStore } from '../../core/stores/profileModalStore';
import type { OpenProfile } from '../../core/stores/profileModalStore';
import { useToastStore } from '../../core/stores/toastStore';

/** The summary behind the dialog; null while it loads. Without one there is nothing to show. */
export function useProfileSummary(profile: OpenProfile): ProfileSummary | null {
  const [summary, setSummary] = useState<ProfileSummary | null>(null);
  useEffect(() => {
    let current = true;
    userApi.getProfileSummary(profile.userId).then(
      (answer) => {
        if (current) setSummary(answer);
      },
      (error: unknown) => {
        if (!current) return;
        useToastStore.getState().error(describeError(error, 'profile.toast.loadFailed'));
        const modal = useProfileModalStore.getState();
        if (modal.profile === profile) modal.closeProfile();
      },
    );
    return () => {
      current = false;
    };
  }, [profile]);
  return summary;
}
