import type { DictionaryPart } from '../types';

export const createServer = {
  'createServer.error.generic': 'Could not create the server.',
  'createServer.error.invalidInvite': 'This invite code is not valid.',
  'createServer.modal.createBody':
    'Give your community a name. You can change the details later in server settings.',
  'createServer.modal.createKicker': 'New server',
  'createServer.modal.createSubmit': 'Create server',
  'createServer.modal.createTitle': 'Create your server',
  'createServer.modal.joinBody': 'Enter an invite code or link to join an existing community.',
  'createServer.modal.joinCodeLabel': 'Invite code or link',
  'createServer.modal.joinCodePlaceholder': 'Paste the code or a parlune://invite/... link',
  'createServer.modal.joinKicker': 'Invite',
  'createServer.modal.joinSubmit': 'Join server',
  'createServer.modal.joinTitle': 'Join a server',
  'createServer.modal.nameLabel': 'Server name',
  'createServer.modal.namePlaceholder': 'My community',
  'createServer.modal.tabCreate': 'Create',
  'createServer.modal.tabJoin': 'Join',
  'createServer.modal.validating': 'Checking...',
} satisfies DictionaryPart;
