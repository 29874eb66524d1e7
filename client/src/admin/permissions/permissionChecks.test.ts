// The client's two checks against the shared case table the service's evaluation is tested with:
// whatever the service hands out, the client adds only the owner rule and the Administrator rule.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { PERMISSION_NAMES } from '../../core/records';
import type { PermissionName } from '../../core/records';
import { aChannel, aServer } from '../../core/stores/fixtures.testkit';
import { canManageMessages, hasChannelPermission, hasServerPermission } from './permissionChecks';

interface PermissionCase {
  name: string;
  owner: boolean;
  expectServer: PermissionName[];
  expectChannel: PermissionName[];
}

const table = JSON.parse(
  readFileSync(path.resolve(__dirname, '../../../../tests/fixtures/permission-cases.json'), 'utf8'),
) as { cases: PermissionCase[] };

const ME = 'me';

function expected(owner: boolean, granted: readonly PermissionName[], name: PermissionName) {
  return owner || granted.includes('Administrator') || granted.includes(name);
}

describe.each(table.cases)('$name', ({ owner, expectServer, expectChannel }) => {
  const server = aServer('s1', {
    ownerId: owner ? ME : 'someone-else',
    currentUserPermissions: expectServer,
  });
  const channel = { ...aChannel('c1', 'text'), effectivePermissions: expectChannel };

  it.each(PERMISSION_NAMES)('%s', (name) => {
    expect(hasServerPermission(server, name, ME)).toBe(expected(owner, expectServer, name));
    expect(hasChannelPermission(server, channel, name, ME)).toBe(
      expected(owner, expectChannel, name),
    );
  });
});

describe('without records', () => {
  it('answers no without a server or a channel, even for the owner', () => {
    const server = aServer('s1', { ownerId: ME });
    expect(hasServerPermission(null, 'ViewChannel', ME)).toBe(false);
    expect(hasChannelPermission(server, null, 'ViewChannel', ME)).toBe(false);
    expect(hasChannelPermission(null, aChannel('c1', 'text'), 'ViewChannel', ME)).toBe(false);
  });

  it('does not take a missing user for the owner', () => {
    const server = aServer('s1', { ownerId: '' });
    expect(hasServerPermission(server, 'ManageRoles', '')).toBe(false);
    expect(hasServerPermission(server, 'ManageRoles', null)).toBe(false);
  });
});

describe('canManageMessages', () => {
  it.each([
    ['ManageMessages in the channel list', [], ['ManageMessages'], true],
    ['Administrator in the server list', ['Administrator'], undefined, true],
    ['ManageMessages in the server list only', ['ManageMessages'], [], true],
    ['neither', ['ViewChannel'], ['ViewChannel'], false],
  ] as const)('%s', (_name, serverList, channelList, allowed) => {
    const server = aServer('s1', { ownerId: ME, currentUserPermissions: [...serverList] });
    const channel = {
      ...aChannel('c1', 'text'),
      ...(channelList ? { currentUserPermissions: [...channelList] } : {}),
    };
    expect(canManageMessages(server, channel)).toBe(allowed);
  });
});
