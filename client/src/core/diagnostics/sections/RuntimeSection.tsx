import { Cpu } from 'lucide-react';
import { buildInfo } from '../../buildInfo';
import { hasHostBridge, isDesktopFlag } from '../../host';
import { Card } from '../../ui/Card';

export function RuntimeSection() {
  const rows: [label: string, value: string, testId: string][] = [
    ['Desktop flag', String(isDesktopFlag()), 'out-runtime-desktop'],
    ['Bridge present', String(hasHostBridge()), 'out-runtime-bridge'],
    ['Client version', buildInfo.version, 'out-runtime-version'],
    ['Service origin', buildInfo.serviceOrigin, 'out-runtime-origin'],
    ['Build profile', buildInfo.profile, 'out-runtime-profile'],
  ];
  return (
    <Card
      title="Runtime"
      description="What this page was built with and what the host gave it."
      icon={<Cpu size={18} strokeWidth={1.75} />}
    >
      <dl className="facts">
        {rows.map(([label, value, testId]) => (
          <div className="facts__row" key={testId}>
            <dt>{label}</dt>
            <dd>
              <output data-testid={testId}>{value}</output>
            </dd>
          </div>
        ))}
      </dl>
    </Card>
  );
}
