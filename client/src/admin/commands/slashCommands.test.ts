import { describe, expect, it } from 'vitest';
import { aCommand } from './commands.testkit';
import {
  commandSyntax,
  isAmbiguous,
  parseCommand,
  resolveCommand,
  slashContext,
  suggestCommands,
  takeCommandSuggestion,
} from './slashCommands';

describe('slashContext', () => {
  it.each([
    ['"/" alone', '/', 1, { start: 1, end: 1, query: '' }],
    ['caret inside the word', '/PiNg', 3, { start: 1, end: 5, query: 'pi' }],
    ['caret at the word end', '/ping hello', 5, { start: 1, end: 5, query: 'ping' }],
    ['leading white space', '  /roll', 7, { start: 3, end: 7, query: 'roll' }],
    ['word ended by a line break', '/ping\nnext', 2, { start: 1, end: 5, query: 'p' }],
  ])('%s', (_case, text, caret, expected) => {
    expect(slashContext(text, caret)).toEqual(expected);
  });

  it.each([
    ['caret after the first space', '/ping hello', 6],
    ['caret before the slash', '/ping', 0],
    ['slash not first', 'a /ping', 7],
    ['no slash', 'hello', 3],
    ['empty text', '', 0],
  ])('none: %s', (_case, text, caret) => {
    expect(slashContext(text, caret)).toBeNull();
  });
});

describe('parseCommand', () => {
  it.each([
    ['/Ping', { name: 'ping', args: '' }],
    ['  /roll   2d6  extra ', { name: 'roll', args: '2d6  extra' }],
    ['/roll\n2d6', { name: 'roll', args: '2d6' }],
    ['/', null],
    ['/ ping', null],
    ['hello /ping', null],
    ['', null],
  ])('%j', (text, expected) => {
    expect(parseCommand(text)).toEqual(expected);
  });
});

describe('suggestCommands', () => {
  const named = (...names: string[]) =>
    names.map((name, index) => aCommand(`c${String(index)}`, name));

  it('lists at most 8 by name for an empty query', () => {
    const commands = named(
      'kick',
      'ban',
      'ping',
      'roll',
      'mute',
      'help',
      'warn',
      'info',
      'echo',
      'avatar',
    );
    expect(suggestCommands(commands, '', 'en').map((command) => command.name)).toEqual([
      'avatar',
      'ban',
      'echo',
      'help',
      'info',
      'kick',
      'mute',
      'ping',
    ]);
  });

  it('puts names starting with the query before names only containing it', () => {
    const commands = [
      aCommand('a', 'sleep'),
      aCommand('b', 'toggle'),
      aCommand('c', 'lever'),
      aCommand('d', 'quote', { description: 'Quotes a message; les mots' }),
      aCommand('e', 'dice', { botDisplayName: 'Lemon Bot' }),
      aCommand('f', 'ping'),
    ];
    expect(suggestCommands(commands, 'Le', 'en').map((command) => command.id)).toEqual([
      'c', // the name starts with "le"
      // then by name: bot name, description, name contain it
      'e',
      'd',
      'a',
      'b',
    ]);
  });

  it('orders the same name by bot name and keeps the input untouched', () => {
    const commands = [
      aCommand('goblin', 'roll', { botDisplayName: 'Dice Goblin' }),
      aCommand('bot', 'roll', { botDisplayName: 'Parlune Bot' }),
      aCommand('alpha', 'roll', { botDisplayName: 'Alpha' }),
    ];
    const before = commands.map((command) => command.id);
    expect(suggestCommands(commands, 'roll', 'en').map((command) => command.id)).toEqual([
      'alpha',
      'goblin',
      'bot',
    ]);
    expect(commands.map((command) => command.id)).toEqual(before);
  });

  it('matches bot names in the locale (Turkish dotted capital İ)', () => {
    const commands = [aCommand('x', 'weather', { botDisplayName: 'İklim' })];
    expect(suggestCommands(commands, 'ikl', 'tr')).toHaveLength(1);
  });
});

describe('resolveCommand and isAmbiguous', () => {
  const commands = [
    aCommand('ping', 'ping'),
    aCommand('roll-a', 'roll', { botDisplayName: 'Parlune Bot' }),
    aCommand('roll-b', 'roll', { botDisplayName: 'Dice Goblin' }),
  ];

  it.each([
    ['the only command of the name', '/ping', null, 'ping', false],
    ['the only one, whatever the case typed', '/PING x', null, 'ping', false],
    ['two of a name without a choice', '/roll 2d6', null, null, true],
    ['two of a name with a choice', '/roll 2d6', 'roll-b', 'roll-b', false],
    ['a stale choice of another name is ignored', '/ping', 'roll-a', 'ping', false],
    ['a stale choice does not settle the ambiguity', '/roll', 'ping', null, true],
    ['an unknown name', '/dance', null, null, false],
    ['a choice for an unknown name', '/rol', 'roll-a', null, false],
    ['no command at all', 'hello', 'ping', null, false],
  ])('%s', (_case, text, chosenId, resolvedId, ambiguous) => {
    const parsed = parseCommand(text);
    expect(resolveCommand(commands, parsed, chosenId)?.id ?? null).toBe(resolvedId);
    expect(isAmbiguous(commands, parsed, chosenId)).toBe(ambiguous);
  });
});

describe('commandSyntax', () => {
  it.each([
    [[], '/roll'],
    [
      [
        { name: 'dice', required: true },
        { name: 'label', required: false },
      ],
      '/roll <dice> [label]',
    ],
  ])('%j', (options, expected) => {
    expect(commandSyntax(aCommand('r', 'roll', { options }))).toBe(expected);
  });
});

describe('takeCommandSuggestion', () => {
  const roll = aCommand('r', 'roll');

  it.each([
    ['the word is last: a space is added', '/ro', 3, '/roll ', 6],
    ['"/" alone', '/', 1, '/roll ', 6],
    ['a space follows: none added, caret after it', '/ro 2d6', 2, '/roll 2d6', 6],
    ['leading white space is kept', '  /R', 4, '  /roll ', 8],
    ['a line break follows', '/rx\nmore', 3, '/roll\nmore', 6],
  ])('%s', (_case, text, caret, expectedText, expectedCaret) => {
    const context = slashContext(text, caret);
    expect(context).not.toBeNull();
    if (!context) return;
    expect(takeCommandSuggestion(text, context, roll)).toEqual({
      text: expectedText,
      caret: expectedCaret,
    });
  });
});
