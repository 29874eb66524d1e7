import { useId } from 'react';
import type { TextareaHTMLAttributes } from 'react';
import './Field.css';

export interface TextAreaProps extends Omit<
  TextareaHTMLAttributes<HTMLTextAreaElement>,
  'onChange'
> {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
}

export function TextArea({ label, value, onValueChange, className, id, ...rest }: TextAreaProps) {
  const autoId = useId();
  const inputId = id ?? autoId;
  return (
    <div className={['field', className].filter(Boolean).join(' ')}>
      <label className="field__label" htmlFor={inputId}>
        {label}
      </label>
      <textarea
        {...rest}
        id={inputId}
        className="field__control field__control--multiline"
        value={value}
        spellCheck={false}
        onChange={(event) => onValueChange(event.target.value)}
      />
    </div>
  );
}
