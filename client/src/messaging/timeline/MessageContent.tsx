import { useMemo } from 'react';
import type { ReactNode } from 'react';
import { useProfilePopoutStore } from '../../core/stores/profilePopoutStore';
import type { AnchorRect } from '../../core/stores/profilePopoutStore';
import { ContentLink } from './ContentLink';
import { MentionPill } from './MentionPill';
import { splitContent } from './contentRule';
import type { ContentSegment } from './contentRule';
import { useMentionResolver } from './mentionLabels';
import './MessageContent.css';

export interface MessageContentProps {
  content: string;
  /** Member mentions open popouts only inside a server. */
  serverId: string | null;
  /** False in conversations: mention tokens are shown as written. */
  mentions?: boolean;
  /** Drawn inline after the text (the "Edited" marker). */
  children?: ReactNode;
}

/** Message text with its mentions, links and @everyone/@here drawn as such. */
export function MessageContent({
  content,
  serverId,
  mentions = true,
  children,
}: MessageContentProps) {
  const segments = useMemo(() => splitContent(content, { mentions }), [content, mentions]);
  const resolve = useMentionResolver(serverId);
  const openPopout = useProfilePopoutStore((state) => state.openPopout);

  const render = (segment: ContentSegment, index: number) => {
    switch (segment.kind) {
      case 'text':
        return <span key={index}>{segment.text}</span>;
      case 'link':
        return <ContentLink key={index} url={segment.url} />;
      case 'broadcast':
        return (
          <span key={index} className="mention-pill mention-pill--broadcast">
            {segment.text}
          </span>
        );
      case 'roleMention':
        return <MentionPill key={index} {...resolve(segment)} />;
      case 'userMention': {
        const { userId } = segment;
        const onOpen = serverId
          ? (anchorRect: AnchorRect) => {
              openPopout({ serverId, userId, anchorRect, source: 'message-mention' });
            }
          : undefined;
        return <MentionPill key={index} {...resolve(segment)} onOpen={onOpen} />;
      }
    }
  };

  return (
    <div className="message-content">
      {segments.map(render)}
      {children ? <> {children}</> : null}
    </div>
  );
}
