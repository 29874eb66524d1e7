import { describe, expect, it } from 'vitest';
import { parseResumeRecord } from './resumeRecord';

describe('the stored resume record', () => {
  it.each([
    ['nothing stored', null, null],
    ['broken JSON', '{"scope":', null],
    ['not an object', '"channel"', null],
    ['another scope', '{"scope":"server","roomId":"v1"}', null],
    ['an empty room id', '{"scope":"channel","roomId":""}', null],
    ['a room id that is no text', '{"scope":"channel","roomId":7}', null],
    [
      'a channel with its server',
      '{"scope":"channel","roomId":"v1","serverId":"s1"}',
      { scope: 'channel', roomId: 'v1', serverId: 's1' },
    ],
    [
      'an empty server id',
      '{"scope":"channel","roomId":"v1","serverId":""}',
      { scope: 'channel', roomId: 'v1', serverId: null },
    ],
    [
      'a call with a server id that is no text',
      '{"scope":"conversation","roomId":"d1","serverId":3}',
      { scope: 'conversation', roomId: 'd1', serverId: null },
    ],
  ])('%s', (_case, stored, record) => {
    expect(parseResumeRecord(stored)).toEqual(record);
  });
});
