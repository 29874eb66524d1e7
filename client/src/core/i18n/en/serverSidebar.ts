import type { DictionaryPart } from '../types';

export const serverSidebar = {
  'serverSidebar.addServer': 'Add server',
  'serverSidebar.dockLabel': 'Choose server',
  'serverSidebar.homeAria': 'Parlune home space',
  'serverSidebar.menu.delete': 'Delete server',
  'serverSidebar.menu.leave': 'Leave server',
  'serverSidebar.menu.settings': 'Server settings',
} satisfies DictionaryPart;
