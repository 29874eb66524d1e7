// The Turkish dictionary: every family of keys in one flat table.
import { app } from './tr/app';
import { channelSidebar } from './tr/channelSidebar';
import { chat } from './tr/chat';
import { common } from './tr/common';
import { connection } from './tr/connection';
import { createServer } from './tr/createServer';
import { dock } from './tr/dock';
import { empty } from './tr/empty';
import { errors } from './tr/errors';
import { externalLink } from './tr/externalLink';
import { invite } from './tr/invite';
import { inviteModal } from './tr/inviteModal';
import { login } from './tr/login';
import { members } from './tr/members';
import { mentions } from './tr/mentions';
import { moderation } from './tr/moderation';
import { notifications } from './tr/notifications';
import { presence } from './tr/presence';
import { profile } from './tr/profile';
import { pushToTalk } from './tr/pushToTalk';
import { quickSwitcher } from './tr/quickSwitcher';
import { reactionRoles } from './tr/reactionRoles';
import { screenShare } from './tr/screenShare';
import { serverManage } from './tr/serverManage';
import { serverPermissions } from './tr/serverPermissions';
import { serverSettings } from './tr/serverSettings';
import { serverSidebar } from './tr/serverSidebar';
import { settings } from './tr/settings';
import { signalr } from './tr/signalr';
import { social } from './tr/social';
import { typing } from './tr/typing';
import { voice } from './tr/voice';

export const tr = {
  ...app,
  ...channelSidebar,
  ...chat,
  ...common,
  ...connection,
  ...createServer,
  ...dock,
  ...empty,
  ...errors,
  ...externalLink,
  ...invite,
  ...inviteModal,
  ...login,
  ...members,
  ...mentions,
  ...moderation,
  ...notifications,
  ...presence,
  ...profile,
  ...pushToTalk,
  ...quickSwitcher,
  ...reactionRoles,
  ...screenShare,
  ...serverManage,
  ...serverPermissions,
  ...serverSettings,
  ...serverSidebar,
  ...settings,
  ...signalr,
  ...social,
  ...typing,
  ...voice,
};
