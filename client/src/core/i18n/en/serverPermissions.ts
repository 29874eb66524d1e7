import type { DictionaryPart } from '../types';

export const serverPermissions = {
  'serverPermissions.addReactions.description': 'Adds emoji reactions to messages.',
  'serverPermissions.addReactions.label': 'Add reactions',
  'serverPermissions.administrator.description':
    'Unlocks all server actions, but still respects role hierarchy.',
  'serverPermissions.administrator.label': 'Administrator',
  'serverPermissions.banMembers.description': 'Bans members from the server and lifts bans.',
  'serverPermissions.banMembers.label': 'Ban members',
  'serverPermissions.connect.description': 'Joins voice channels.',
  'serverPermissions.connect.label': 'Connect',
  'serverPermissions.createChannels.description': 'Creates new channels and categories.',
  'serverPermissions.createChannels.label': 'Create channels',
  'serverPermissions.createInvites.description':
    'Creates 24-hour invite links and invites people to the server from member menus.',
  'serverPermissions.createInvites.label': 'Create invites',
  'serverPermissions.deleteChannels.description': 'Deletes channels and categories.',
  'serverPermissions.deleteChannels.label': 'Delete channels',
  'serverPermissions.editChannels.description':
    'Edits channels and categories, including their permission rules.',
  'serverPermissions.editChannels.label': 'Edit channels',
  'serverPermissions.kickMembers.description':
    'Removes members from the server. They can come back with a new invite.',
  'serverPermissions.kickMembers.label': 'Kick members',
  'serverPermissions.manageChannelOrder.description':
    'Drags channels and categories into a new order.',
  'serverPermissions.manageChannelOrder.label': 'Channel order',
  'serverPermissions.manageCustomEmoji.description':
    "Uploads, renames and deletes the server's custom emojis.",
  'serverPermissions.manageCustomEmoji.label': 'Manage emojis',
  'serverPermissions.manageInvites.description':
    'Views and deletes past invites, and unlocks permanent invite options. It does not grant invite creation on its own.',
  'serverPermissions.manageInvites.label': 'Manage invites',
  'serverPermissions.manageMessages.description': 'Pins and unpins messages in channels.',
  'serverPermissions.manageMessages.label': 'Manage messages',
  'serverPermissions.manageReactions.description':
    "Removes other members' reactions from messages.",
  'serverPermissions.manageReactions.label': 'Manage reactions',
  'serverPermissions.manageRoles.description':
    'Creates, edits and orders roles below your own and assigns them to members.',
  'serverPermissions.manageRoles.label': 'Manage roles',
  'serverPermissions.manageServerSettings.description':
    'Changes the server name, icon, background and vanity code.',
  'serverPermissions.manageServerSettings.label': 'Server settings',
  'serverPermissions.mentionEveryone.description':
    'Notifies every member with an @everyone mention.',
  'serverPermissions.mentionEveryone.label': 'Mention everyone',
  'serverPermissions.moveMembers.description': 'Moves members from one voice channel to another.',
  'serverPermissions.moveMembers.label': 'Move members',
  'serverPermissions.muteMembers.description':
    'Mutes members in every voice channel of the server.',
  'serverPermissions.muteMembers.label': 'Mute members',
  'serverPermissions.readMessageHistory.description': 'Reads the earlier messages of a channel.',
  'serverPermissions.readMessageHistory.label': 'Read history',
  'serverPermissions.sendMessages.description': 'Sends messages in text channels.',
  'serverPermissions.sendMessages.label': 'Send messages',
  'serverPermissions.speak.description': 'Talks in voice channels.',
  'serverPermissions.speak.label': 'Speak',
  'serverPermissions.stream.description': 'Shares the screen or camera in voice channels.',
  'serverPermissions.stream.label': 'Start stream',
  'serverPermissions.timeoutMembers.description':
    'Temporarily stops members from sending messages and joining voice.',
  'serverPermissions.timeoutMembers.label': 'Apply timeout',
  'serverPermissions.useExternalEmoji.description': 'Uses custom emojis from other servers.',
  'serverPermissions.useExternalEmoji.label': 'Use external emojis',
  'serverPermissions.viewChannel.description': 'Sees the channel in the list and opens it.',
  'serverPermissions.viewChannel.label': 'View channel',
} satisfies DictionaryPart;
