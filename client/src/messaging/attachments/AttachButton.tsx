/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the attachments land */
export interface AttachButtonProps {
  onFiles: (files: File[]) => void;
  disabled: boolean;
}

/** Opens the file chooser (any type, several files). */
export function AttachButton(props: AttachButtonProps) {
  void props;
  return null;
}
