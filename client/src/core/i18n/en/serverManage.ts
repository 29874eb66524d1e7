import type { DictionaryPart } from '../types';

export const serverManage = {
  'serverManage.action.delete': 'Delete server',
  'serverManage.action.leave': 'Leave server',
  'serverManage.body.delete':
    'This action cannot be undone. Type the server name exactly to continue.',
  'serverManage.body.leave':
    'Once you leave the server, you lose channel access. You can return later with an invite.',
  'serverManage.confirmHint': 'Type {name} exactly to continue.',
  'serverManage.confirmLabel': 'Confirmation text',
  'serverManage.kicker': 'Server',
  'serverManage.detail.delete': 'All channels, messages, and invites are removed permanently.',
  'serverManage.detail.leave': 'This action removes the server from your account.',
  'serverManage.error.delete': 'The server could not be deleted',
  'serverManage.error.leave': 'The server could not be left',
  'serverManage.success.delete': 'Server deleted',
  'serverManage.success.leave': 'You left the server',
  'serverManage.title.delete': 'Delete confirmation',
  'serverManage.title.leave': 'Leave confirmation',
} satisfies DictionaryPart;
