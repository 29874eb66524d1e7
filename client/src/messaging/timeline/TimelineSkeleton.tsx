import { Skeleton } from '../../core/ui';

const ROWS = [68, 44, 82, 56, 38, 74];

/** Message-shaped placeholders while the first page loads. */
export function TimelineSkeleton() {
  return (
    <div className="timeline__skeleton" data-testid="timeline-skeleton" aria-hidden="true">
      {ROWS.map((width, index) => (
        <div className="timeline__skeleton-row" key={index}>
          <Skeleton variant="circle" width={36} height={36} />
          <div className="timeline__skeleton-lines">
            <Skeleton width="22%" height={12} />
            <Skeleton width={`${String(width)}%`} height={14} />
          </div>
        </div>
      ))}
    </div>
  );
}
