// Sample channel messages: a group with a continuation, mentions, links, a reply, a forwarded and
// pinned message, attachments, and the unread and highlighted states.
import { MessageRow } from '../../../messaging/timeline/MessageRow';
import type { Message, Role, ServerMember } from '../../records';
import { useServerStore } from '../../stores/serverStore';
import { GallerySection } from './GallerySection';

const SERVER = 'gallery-server';
const AYLA = '0b6a1c2e-3f40-4a5b-8c6d-7e8f90a1b2c3';
const MEHMET = '1c7b2d3f-4051-4b6c-9d7e-8f90a1b2c3d4';
const MODS = 'aa000000-0000-4000-8000-000000000001';

function role(id: string, name: string, colorHex: string, position: number): Role {
  return {
    id,
    name,
    colorHex,
    position,
    permissions: [],
    displaySeparately: true,
    mentionable: true,
    isSystemDefault: false,
    memberCount: 1,
  };
}

function member(userId: string, displayName: string, roleIds: string[]): ServerMember {
  return {
    userId,
    username: displayName.toLowerCase(),
    displayName,
    nickname: null,
    avatarUrl: null,
    status: 'online',
    roleIds,
    isOwner: false,
    isBot: false,
    joinedAt: '2026-01-01T00:00:00Z',
    isMuted: false,
    isTextMuted: false,
    timedOutUntil: null,
    mentionsEnabled: true,
  };
}

const servers = useServerStore.getState();
servers.setRoles(SERVER, [
  role(MODS, 'Moderators', '#f59e0b', 5),
  role('crew', 'Crew', '#34d399', 2),
]);
servers.setMembers(SERVER, [
  member(AYLA, 'Ayla Demir', [MODS]),
  member(MEHMET, 'Mehmet', ['crew']),
]);

function message(id: string, minute: number, fields: Partial<Message>): Message {
  return {
    id,
    channelId: 'gallery-channel',
    authorId: AYLA,
    authorUsername: 'ayla',
    authorDisplayName: 'Ayla Demir',
    authorAvatarUrl: null,
    content: '',
    createdAt: new Date(Date.UTC(2026, 2, 14, 9, minute)).toISOString(),
    editedAt: null,
    pinnedAt: null,
    isDeleted: false,
    replyTo: null,
    forwardedFrom: null,
    attachments: [],
    reactions: [],
    poll: null,
    linkPreview: null,
    ...fields,
  };
}

const ROWS: { message: Message; showHeader: boolean; unread?: boolean; highlighted?: boolean }[] = [
  {
    message: message('g1', 2, {
      content: `Morning <@${MEHMET}>! The release notes are up at https://example.com/notes (with the changelog).`,
    }),
    showHeader: true,
  },
  {
    message: message('g2', 3, {
      content: `<@&${MODS}> please check the pinned rules before tonight.`,
      editedAt: '2026-03-14T09:05:00Z',
      pinnedAt: '2026-03-14T09:06:00Z',
    }),
    showHeader: false,
  },
  {
    message: message('g3', 12, {
      authorId: MEHMET,
      authorUsername: 'mehmet',
      authorDisplayName: 'Mehmet',
      content: 'Done. @everyone the voice room opens at eight.',
      replyTo: {
        authorId: AYLA,
        authorDisplayName: 'Ayla Demir',
        authorAvatarUrl: null,
        content: `Morning <@${MEHMET}>!   The release notes are up at https://example.com/notes (with the changelog).`,
        isDeleted: false,
      },
      attachments: [
        {
          id: 'f1',
          fileName: 'voice-room-schedule.pdf',
          contentType: 'application/pdf',
          sizeBytes: 248_300,
          url: 'https://example.com/f1',
          isImage: false,
        },
      ],
    }),
    showHeader: true,
    unread: true,
  },
  {
    message: message('g4', 20, {
      authorId: 'someone-else',
      authorDisplayName: 'sam okafor',
      content: 'Sharing this here too.',
      forwardedFrom: { channelName: 'announcements', authorDisplayName: 'Ayla Demir' },
      replyTo: {
        authorId: MEHMET,
        authorDisplayName: 'Mehmet',
        authorAvatarUrl: null,
        content: 'old',
        isDeleted: true,
      },
    }),
    showHeader: true,
    highlighted: true,
  },
];

export function MessagesSection() {
  return (
    <GallerySection id="messages" title="Channel messages">
      <div className="gallery__timeline">
        {ROWS.map((row) => (
          <MessageRow
            key={row.message.id}
            message={row.message}
            serverId={SERVER}
            showHeader={row.showHeader}
            unreadRecent={row.unread ?? false}
            highlighted={row.highlighted ?? false}
            isOwn={row.message.authorId === AYLA}
            canManageMessages
            canReact
            canManageReactions={false}
          />
        ))}
      </div>
    </GallerySection>
  );
}
