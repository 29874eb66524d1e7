import { Skeleton } from '../../core/ui';

/** Rows in the shape of people, while they load. */
export function PersonSkeleton({ rows = 2 }: { rows?: number }) {
  return (
    <ul className="friends-panel__rows" aria-hidden="true">
      {Array.from({ length: rows }, (_, index) => (
        <li key={index} className="person-row">
          <Skeleton variant="circle" width={32} height={32} />
          <div className="person-row__text">
            <Skeleton width="70%" />
            <Skeleton width="45%" />
          </div>
        </li>
      ))}
    </ul>
  );
}
