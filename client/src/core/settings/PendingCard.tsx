import type { ReactNode } from 'react';
import { Card } from '../ui/Card';
import { Skeleton } from '../ui/Skeleton';

export interface PendingCardProps {
  title: string;
  description: string;
  icon: ReactNode;
  'data-testid'?: string;
}

/** A card whose controls are not part of the app yet: its heading says what will be here. */
export function PendingCard({ title, description, icon, ...rest }: PendingCardProps) {
  return (
    <Card title={title} description={description} icon={icon} data-testid={rest['data-testid']}>
      <div className="settings-pending">
        <Skeleton width="60%" />
        <Skeleton width="40%" />
      </div>
    </Card>
  );
}
