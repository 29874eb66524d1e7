// The timeline the benchmark measures against the bare list.
import type { ComponentType } from 'react';
import { ChannelTimeline } from '../src/messaging/timeline/ChannelTimeline';

export interface TimelineProps {
  channelId: string;
  serverId: string;
  canManageMessages: boolean;
  canReact: boolean;
  canManageReactions: boolean;
  onPinChanged?: () => void;
}

export const TimelineUnderTest: ComponentType<TimelineProps> | null = ChannelTimeline;
