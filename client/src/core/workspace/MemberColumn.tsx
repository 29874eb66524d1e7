import { useTranslation } from '../i18n';
import { useServerStore } from '../stores/serverStore';
import { EmptyState, Skeleton } from '../ui';
import { MemberList } from './memberList/MemberList';
import './MemberColumn.css';

function MemberListSkeleton() {
  return (
    <div className="member-column" aria-hidden="true">
      <Skeleton width="40%" />
      {['70%', '55%', '62%', '48%', '66%'].map((width) => (
        <span key={width} className="member-column__skeleton-row">
          <Skeleton variant="circle" width={32} height={32} />
          <Skeleton width={width} />
        </span>
      ))}
    </div>
  );
}

/** The people of the active server from its member directory. */
export function MemberColumn({ serverId }: { serverId: string }) {
  const { t } = useTranslation();
  const members = useServerStore((state) => state.memberDirectory[serverId]);
  if (members === undefined) return <MemberListSkeleton />;
  if (members.length === 0)
    return (
      <EmptyState
        className="workspace__placeholder"
        title={t('members.placeholder.title')}
        body={t('members.placeholder.body')}
      />
    );
  // Keyed by server: switching server starts again at the first rows.
  return <MemberList key={serverId} serverId={serverId} members={members} />;
}
