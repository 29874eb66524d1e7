// Small command records for tests of the command views and rules.
import type { ServerCommand } from '../../core/records';

export function aCommand(
  id: string,
  name: string,
  overrides: Partial<Omit<ServerCommand, 'id' | 'name'>> = {},
): ServerCommand {
  return {
    id,
    name,
    description: `Runs ${name}`,
    botDisplayName: 'Parlune Bot',
    botAvatarUrl: null,
    options: [],
    ...overrides,
  };
}
