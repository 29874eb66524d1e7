import { useEffect, useId, useRef } from 'react';
import type { InputHTMLAttributes } from 'react';
import { Check, Minus } from 'lucide-react';
import './Checkbox.css';

export interface CheckboxProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'type' | 'checked' | 'onChange'
> {
  label: string;
  description?: string;
  checked: boolean;
  /** Some but not all of a group: shown as a dash, read as "mixed". */
  indeterminate?: boolean;
  onCheckedChange: (checked: boolean) => void;
}

export function Checkbox({
  label,
  description,
  checked,
  indeterminate = false,
  onCheckedChange,
  className,
  id,
  ...rest
}: CheckboxProps) {
  const autoId = useId();
  const inputId = id ?? autoId;
  const descriptionId = description ? `${inputId}-description` : undefined;
  const inputRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (inputRef.current) inputRef.current.indeterminate = indeterminate;
  }, [indeterminate]);
  return (
    <label className={['checkbox', className].filter(Boolean).join(' ')} htmlFor={inputId}>
      <input
        {...rest}
        ref={inputRef}
        id={inputId}
        type="checkbox"
        className="checkbox__input"
        checked={checked}
        aria-describedby={descriptionId}
        onChange={(event) => {
          onCheckedChange(event.target.checked);
        }}
      />
      <span className="checkbox__box" aria-hidden="true">
        {indeterminate ? <Minus /> : checked ? <Check /> : null}
      </span>
      <span className="checkbox__text">
        <span className="checkbox__label">{label}</span>
        {description ? (
          <span className="checkbox__description" id={descriptionId}>
            {description}
          </span>
        ) : null}
      </span>
    </label>
  );
}
