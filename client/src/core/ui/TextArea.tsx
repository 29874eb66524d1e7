import type { TextareaHTMLAttributes } from 'react';
import { Field } from './Field';

export interface TextAreaProps extends Omit<
  TextareaHTMLAttributes<HTMLTextAreaElement>,
  'onChange'
> {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
  /** Code and JSON: a monospaced face and no spell checking. */
  mono?: boolean;
}

export function TextArea({
  label,
  value,
  onValueChange,
  mono = false,
  className,
  id,
  ...rest
}: TextAreaProps) {
  return (
    <Field label={label} id={id} className={className}>
      {(inputId) => (
        <textarea
          {...rest}
          id={inputId}
          className={`field__control field__control--multiline${mono ? ' field__control--mono' : ''}`}
          value={value}
          spellCheck={mono ? false : rest.spellCheck}
          onChange={(event) => onValueChange(event.target.value)}
        />
      )}
    </Field>
  );
}
