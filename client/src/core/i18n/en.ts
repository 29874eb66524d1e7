// The English dictionary: every family of keys in one flat table.
import { app } from './en/app';
import { channelSidebar } from './en/channelSidebar';
import { chat } from './en/chat';
import { common } from './en/common';
import { connection } from './en/connection';
import { createServer } from './en/createServer';
import { dock } from './en/dock';
import { empty } from './en/empty';
import { errors } from './en/errors';
import { externalLink } from './en/externalLink';
import { invite } from './en/invite';
import { inviteModal } from './en/inviteModal';
import { login } from './en/login';
import { members } from './en/members';
import { mentions } from './en/mentions';
import { moderation } from './en/moderation';
import { notifications } from './en/notifications';
import { presence } from './en/presence';
import { profile } from './en/profile';
import { pushToTalk } from './en/pushToTalk';
import { quickSwitcher } from './en/quickSwitcher';
import { reactionRoles } from './en/reactionRoles';
import { screenShare } from './en/screenShare';
import { serverManage } from './en/serverManage';
import { serverPermissions } from './en/serverPermissions';
import { serverSettings } from './en/serverSettings';
import { serverSidebar } from './en/serverSidebar';
import { settings } from './en/settings';
import { signalr } from './en/signalr';
import { social } from './en/social';
import { typing } from './en/typing';
import { voice } from './en/voice';

export const en = {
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
