// Slash commands in the composer: where the command word is, what it suggests, which command runs.
import type { ServerCommand } from '../../core/records';

/** The command word being typed: its range (from just after "/" to its end) and the query. */
export interface SlashContext {
  start: number;
  end: number;
  /** Text between "/" and the caret, trimmed and lower-cased. */
  query: string;
}

export interface ParsedCommand {
  /** Lower-cased; never empty. */
  name: string;
  /** The rest after the first white space, trimmed. */
  args: string;
}

const MAX_SUGGESTIONS = 8;

/** Index of the "/" that opens the text (after leading white space), or -1. */
function commandSlashIndex(text: string): number {
  const first = text.search(/\S/);
  return first >= 0 && text[first] === '/' ? first : -1;
}

function wordEnd(text: string, from: number): number {
  const gap = text.slice(from).search(/\s/);
  return gap < 0 ? text.length : from + gap;
}

export function slashContext(text: string, caret: number): SlashContext | null {
  const slash = commandSlashIndex(text);
  if (slash < 0) return null;
  const start = slash + 1;
  const end = wordEnd(text, start);
  if (caret < start || caret > end) return null;
  return { start, end, query: text.slice(start, caret).trim().toLowerCase() };
}

export function parseCommand(text: string): ParsedCommand | null {
  const slash = commandSlashIndex(text);
  if (slash < 0) return null;
  const start = slash + 1;
  const end = wordEnd(text, start);
  const name = text.slice(start, end).toLowerCase();
  if (name === '') return null;
  return { name, args: text.slice(end).trim() };
}

const collators = new Map<string, Intl.Collator>();

function collatorFor(locale: string): Intl.Collator {
  let collator = collators.get(locale);
  if (collator === undefined) {
    collator = new Intl.Collator(locale, { sensitivity: 'base', numeric: true });
    collators.set(locale, collator);
  }
  return collator;
}

/** At most 8, names starting with the query first. */
export function suggestCommands(
  commands: readonly ServerCommand[],
  query: string,
  locale: string,
): ServerCommand[] {
  const lower = (text: string) => text.toLocaleLowerCase(locale);
  const wanted = lower(query.trim());
  const collator = collatorFor(locale);
  const matches =
    wanted === ''
      ? [...commands]
      : commands.filter(
          (command) =>
            lower(command.name).includes(wanted) ||
            lower(command.description).includes(wanted) ||
            lower(command.botDisplayName).includes(wanted),
        );
  const startsWithQuery = (command: ServerCommand) => lower(command.name).startsWith(wanted);
  return matches
    .sort(
      (a, b) =>
        Number(startsWithQuery(b)) - Number(startsWithQuery(a)) ||
        collator.compare(a.name, b.name) ||
        collator.compare(a.botDisplayName, b.botDisplayName),
    )
    .slice(0, MAX_SUGGESTIONS);
}

function commandsNamed(
  commands: readonly ServerCommand[],
  parsed: ParsedCommand | null,
): ServerCommand[] {
  if (parsed === null) return [];
  return commands.filter((command) => command.name.toLowerCase() === parsed.name);
}

/** The explicitly chosen command when its name matches, else the only one of that name, else null. */
export function resolveCommand(
  commands: readonly ServerCommand[],
  parsed: ParsedCommand | null,
  chosenId: string | null,
): ServerCommand | null {
  const named = commandsNamed(commands, parsed);
  // A choice made for another name (the word was edited since) never picks a command for this one.
  const chosen = chosenId === null ? undefined : named.find((command) => command.id === chosenId);
  if (chosen) return chosen;
  return named.length === 1 ? (named[0] ?? null) : null;
}

/** More than one command has the parsed name and none resolves. */
export function isAmbiguous(
  commands: readonly ServerCommand[],
  parsed: ParsedCommand | null,
  chosenId: string | null,
): boolean {
  return (
    commandsNamed(commands, parsed).length > 1 &&
    resolveCommand(commands, parsed, chosenId) === null
  );
}

/** "/name <required> [optional]". */
export function commandSyntax(command: ServerCommand): string {
  const options = command.options.map((option) =>
    option.required ? ` <${option.name}>` : ` [${option.name}]`,
  );
  return `/${command.name}${options.join('')}`;
}

/** The text with the command word replaced by the command's name and a space after it, and the caret. */
export function takeCommandSuggestion(
  text: string,
  context: SlashContext,
  command: ServerCommand,
): { text: string; caret: number } {
  const before = text.slice(0, context.start);
  const after = text.slice(context.end);
  const separator = /^\s/.test(after) ? '' : ' ';
  return {
    text: `${before}${command.name}${separator}${after}`,
    caret: before.length + command.name.length + 1,
  };
}
