/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the commands land */
import type { ServerCommand } from '../../core/records';

export interface CommandSuggestionsProps {
  commands: readonly ServerCommand[];
  activeIndex: number;
  onPick: (command: ServerCommand) => void;
}

/** The popover of matching commands over the composer. */
export function CommandSuggestions(props: CommandSuggestionsProps) {
  void props;
  return null;
}
