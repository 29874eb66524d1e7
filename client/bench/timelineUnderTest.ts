// The timeline the benchmark measures against the bare list; null until the container exists here.
import type { ComponentType } from 'react';

export interface TimelineProps {
  channelId: string;
  serverId: string;
  canManageMessages: boolean;
  canReact: boolean;
  canManageReactions: boolean;
  onPinChanged?: () => void;
}

export const TimelineUnderTest: ComponentType<TimelineProps> | null = null;
