import type { TextareaHTMLAttributes } from 'react';
import { Field } from './Field';

export interface TextAreaProps extends Omit<
  TextareaHTMLAttributes<HTMLTextAreaElement>,
  'onChange'
> {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
}

export function TextArea({ label, value, onValueChange, className, id, ...rest }: TextAreaProps) {
  return (
    <Field label={label} id={id} className={className}>
      {(inputId) => (
        <textarea
          {...rest}
          id={inputId}
          className="field__control field__control--multiline"
          value={value}
          spellCheck={false}
          onChange={(event) => onValueChange(event.target.value)}
        />
      )}
    </Field>
  );
}
