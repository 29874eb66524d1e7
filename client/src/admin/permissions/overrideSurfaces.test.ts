import { describe, expect, it } from 'vitest';
import { setLanguagePreference } from '../../core/i18n';
import type { Channel, ChannelCategory } from '../../core/records';
import { aChannel } from '../../core/stores/fixtures.testkit';
import { categorySurfaces, channelSurfaces, resolveSurface } from './overrideSurfaces';

setLanguagePreference('en');

const category = (id: string, position: number): ChannelCategory => ({
  id,
  serverId: 's1',
  name: id,
  position,
});

const channel = (
  name: string,
  type: Channel['type'],
  categoryId: string | null,
  position: number,
): Channel => ({ ...aChannel(name, type), categoryId, position });

describe('surface pickers', () => {
  it('lists categories by position', () => {
    const labels = categorySurfaces([category('b', 2), category('a', 5), category('c', 0)]).map(
      (option) => option.label,
    );
    expect(labels).toEqual(['c', 'b', 'a']);
  });

  it('lists channels by category id, then position, then name, marked by type', () => {
    const options = channelSurfaces([
      channel('zeta', 'text', 'cat-b', 0),
      channel('beta', 'text', 'cat-a', 1),
      channel('Alpha', 'voice', 'cat-a', 1),
      channel('lobby', 'text', null, 3),
      channel('first', 'text', 'cat-a', 0),
    ]);
    expect(options.map((option) => option.label)).toEqual([
      '# lobby',
      '# first',
      '🎙 Alpha',
      '# beta',
      '# zeta',
    ]);
    expect(options[2]).toMatchObject({ kind: 'channel', id: 'Alpha', name: 'Alpha' });
  });

  it.each([
    ['keeps a surface that still exists', 'b', 'b'],
    ['falls back to the first when the chosen one vanished', 'gone', 'a'],
    ['picks the first when nothing was chosen', null, 'a'],
  ])('%s', (_case, selected, expected) => {
    const options = categorySurfaces([category('a', 0), category('b', 1)]);
    expect(resolveSurface(options, selected)?.id).toBe(expected);
  });

  it('has nothing to pick from an empty list', () => {
    expect(resolveSurface([], 'a')).toBeNull();
  });
});
