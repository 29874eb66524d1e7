import { useId } from 'react';
import type { ReactNode } from 'react';
import './Field.css';

export interface FieldProps {
  label: string;
  /** The control's id; one is made up when none is given. */
  id?: string;
  className?: string;
  /** Renders the control with the id its label points at. */
  children: (controlId: string) => ReactNode;
}

/** A labelled form control: the shared frame of every text, file and select field. */
export function Field({ label, id, className, children }: FieldProps) {
  const autoId = useId();
  const controlId = id ?? autoId;
  return (
    <div className={['field', className].filter(Boolean).join(' ')}>
      <label className="field__label" htmlFor={controlId}>
        {label}
      </label>
      {children(controlId)}
    </div>
  );
}
