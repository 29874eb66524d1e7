/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the commands land */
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

export function slashContext(text: string, caret: number): SlashContext | null {
  void text;
  void caret;
  return null;
}

export function parseCommand(text: string): ParsedCommand | null {
  void text;
  return null;
}

/** At most 8, names starting with the query first. */
export function suggestCommands(
  commands: readonly ServerCommand[],
  query: string,
  locale: string,
): ServerCommand[] {
  void commands;
  void query;
  void locale;
  return [];
}

/** The explicitly chosen command when its name matches, else the only one of that name, else null. */
export function resolveCommand(
  commands: readonly ServerCommand[],
  parsed: ParsedCommand | null,
  chosenId: string | null,
): ServerCommand | null {
  void commands;
  void parsed;
  void chosenId;
  return null;
}

/** More than one command has the parsed name and none resolves. */
export function isAmbiguous(
  commands: readonly ServerCommand[],
  parsed: ParsedCommand | null,
  chosenId: string | null,
): boolean {
  void commands;
  void parsed;
  void chosenId;
  return false;
}

/** "/name <required> [optional]". */
export function commandSyntax(command: ServerCommand): string {
  return `/${command.name}`;
}

/** The text with the command word replaced by the command's name and a space after it, and the caret. */
export function takeCommandSuggestion(
  text: string,
  context: SlashContext,
  command: ServerCommand,
): { text: string; caret: number } {
  void context;
  void command;
  return { text, caret: text.length };
}
