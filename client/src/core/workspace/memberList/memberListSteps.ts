// The member list grows in steps: more of the loaded rows first, then the next directory page.

/** Rows drawn at first, and again after switching server. */
export const FIRST_ROWS = 120;
/** Rows each "Show more people" adds. */
export const MORE_ROWS = 80;
/** Scrolled this close to the end, the list takes its next step by itself. */
const NEAR_END_PX = 240;
/** Content not taller than the visible area plus this does not fill the column. */
const FILL_SLACK_PX = 48;

export type ListStep = 'render' | 'fetch';

export interface DirectoryPaging {
  nextCursor: string | null;
  loading: boolean;
}

/** Draw more while loaded rows are hidden; else ask for the next page when one exists and none loads. */
export function nextListStep(
  shown: number,
  loaded: number,
  paging: DirectoryPaging | undefined,
): ListStep | null {
  if (shown < loaded) return 'render';
  if (paging?.nextCursor && !paging.loading) return 'fetch';
  return null;
}

export interface ScrollMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

/** Near the end, or the rows do not fill the column yet. */
export function wantsNextStep({ scrollTop, scrollHeight, clientHeight }: ScrollMetrics): boolean {
  return (
    scrollHeight - scrollTop - clientHeight <= NEAR_END_PX ||
    scrollHeight <= clientHeight + FILL_SLACK_PX
  );
}

/** Whole-directory counts only make sense once every page is in. */
export function directoryComplete(paging: DirectoryPaging | undefined): boolean {
  return paging?.nextCursor === null && !paging.loading;
}
