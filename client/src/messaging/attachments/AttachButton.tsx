import { useRef } from 'react';
import { Paperclip } from 'lucide-react';
import { useTranslation } from '../../core/i18n';
import { IconButton } from '../../core/ui';

export interface AttachButtonProps {
  onFiles: (files: File[]) => void;
  disabled: boolean;
}

/** Opens the file chooser (any type, several files). */
export function AttachButton({ onFiles, disabled }: AttachButtonProps) {
  const { t } = useTranslation();
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <IconButton
        label={t('chat.attachFile')}
        icon={<Paperclip />}
        disabled={disabled}
        onClick={() => input.current?.click()}
        data-testid="attach-button"
      />
      <input
        ref={input}
        type="file"
        multiple
        hidden
        tabIndex={-1}
        data-testid="attach-input"
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          // Cleared so choosing the same file again still reports a change.
          event.target.value = '';
          if (files.length > 0) onFiles(files);
        }}
      />
    </>
  );
}
