// The centre of the server workspace while a text channel is shown: its header, its timeline, who is
// typing, and the composer; files dropped anywhere on it are attached to the draft.
import { Hash } from 'lucide-react';
import { canManageMessages, hasChannelPermission } from '../../admin/permissions/permissionChecks';
import { useTranslation } from '../../core/i18n';
import type { Channel, Server } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useServerStore } from '../../core/stores/serverStore';
import { DropOverlay } from '../attachments/DropOverlay';
import { useFileDrop } from '../attachments/useFileDrop';
import { usePendingAttachments } from '../attachments/usePendingAttachments';
import { ChannelComposer } from '../composer/ChannelComposer';
import { TypingLine } from '../composer/TypingLine';
import { ChannelTimeline } from './ChannelTimeline';
import { useChannelGroup } from './useChannelGroup';
import './ChannelPanel.css';

export interface ChannelPanelProps {
  channel: Channel;
  server: Server;
  /** The workspace's focus text, shown when the channel has no topic. */
  focusText: string;
}

export function ChannelPanel({ channel, server, focusText }: ChannelPanelProps) {
  const { t } = useTranslation();
  const userId = useAuthStore((state) => state.user?.id ?? null);
  const memberCount = useServerStore((state) => state.members[server.id]?.length ?? 0);
  useChannelGroup(channel.id);
  const pending = usePendingAttachments(channel.id);
  const drop = useFileDrop(pending.addFiles, pending.canAddMore);
  const topic = channel.topic?.trim() ? channel.topic : focusText;

  return (
    <section className="channel-panel" data-testid="text-channel-panel" {...drop.handlers}>
      <header className="channel-panel__header">
        <Hash className="channel-panel__hash" aria-label="#" />
        <h1 className="channel-panel__name" data-testid="centre-channel-name">
          {channel.name}
        </h1>
        <p className="channel-panel__topic" data-testid="channel-topic">
          {topic}
        </p>
        <span className="channel-panel__members" data-testid="channel-member-count">
          {t('common.membersCount', { count: memberCount })}
        </span>
      </header>
      <div className="channel-panel__body">
        <ChannelTimeline
          channelId={channel.id}
          serverId={server.id}
          canManageMessages={canManageMessages(server, channel)}
          canReact={hasChannelPermission(server, channel, 'AddReactions', userId)}
          canManageReactions={hasChannelPermission(server, channel, 'ManageReactions', userId)}
        />
      </div>
      <TypingLine scopeId={channel.id} />
      <div className="channel-panel__composer" data-testid="composer-slot">
        <ChannelComposer
          channelId={channel.id}
          channelName={channel.name}
          serverId={server.id}
          pending={pending}
        />
      </div>
      <DropOverlay visible={drop.dragging} />
    </section>
  );
}
