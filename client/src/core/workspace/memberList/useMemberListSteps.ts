import { useCallback, useEffect, useState } from 'react';
import type { RefObject } from 'react';
import { loadMoreMembers } from '../memberDirectoryPaging';
import { FIRST_ROWS, MORE_ROWS, nextListStep, wantsNextStep } from './memberListSteps';
import type { DirectoryPaging, ListStep } from './memberListSteps';

export interface MemberListSteps {
  shown: number;
  step: ListStep | null;
  runStep: () => void;
}

/**
 * How many rows the list draws, and its next step. The step also runs by itself when the list is
 * scrolled near its end or does not fill its column, looked at again after every change of the list
 * (a page that arrived while the user sat at the end is drawn without another scroll).
 */
export function useMemberListSteps(
  serverId: string,
  loaded: number,
  paging: DirectoryPaging | undefined,
  scroller: RefObject<HTMLElement | null>,
): MemberListSteps {
  const [shown, setShown] = useState(FIRST_ROWS);
  const step = nextListStep(shown, loaded, paging);
  const pageLoading = paging?.loading ?? false;

  const runStep = useCallback(() => {
    if (step === 'render') setShown((count) => count + MORE_ROWS);
    else if (step === 'fetch') void loadMoreMembers(serverId);
  }, [step, serverId]);

  useEffect(() => {
    const element = scroller.current;
    if (!element || step === null) return;
    const stepBySelf = () => {
      if (!pageLoading && wantsNextStep(element)) runStep();
    };
    stepBySelf();
    element.addEventListener('scroll', stepBySelf, { passive: true });
    window.addEventListener('resize', stepBySelf);
    return () => {
      element.removeEventListener('scroll', stepBySelf);
      window.removeEventListener('resize', stepBySelf);
    };
  }, [scroller, step, runStep, pageLoading, shown, loaded]);

  return { shown, step, runStep };
}
