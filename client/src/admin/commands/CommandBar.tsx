/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the commands land */
import type { ServerCommand } from '../../core/records';

/** The command the composer will run: bot, syntax and description. */
export function CommandBar({ command }: { command: ServerCommand }) {
  void command;
  return null;
}
