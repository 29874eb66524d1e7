import { useState } from 'react';
import { useTranslation } from '../../core/i18n';
import { Button, Select } from '../../core/ui';
import type { SelectOption } from '../../core/ui';

export interface RuleAdderProps {
  label: string;
  placeholder: string;
  options: readonly SelectOption<string>[];
  disabled: boolean;
  onAdd: (id: string) => void;
}

/** A picker and an Add button, enabled once something is picked. */
export function RuleAdder({ label, placeholder, options, disabled, onAdd }: RuleAdderProps) {
  const { t } = useTranslation();
  const [picked, setPicked] = useState('');
  // A pick that left the list (a reload removed the role) no longer counts.
  const current = options.some((option) => option.value === picked) ? picked : '';
  return (
    <div className="override-dialog__adder">
      <Select
        label={label}
        value={current}
        options={[{ value: '', label: placeholder }, ...options]}
        disabled={disabled}
        onValueChange={setPicked}
      />
      <Button
        size="sm"
        disabled={disabled || current === ''}
        onClick={() => {
          onAdd(current);
          setPicked('');
        }}
      >
        {t('common.add')}
      </Button>
    </div>
  );
}
