import { Cpu } from 'lucide-react';
import { serviceOrigin } from '../../api/config';
import { buildInfo } from '../../buildInfo';
import { hasHostBridge, isDesktopFlag } from '../../host';
import { Card } from '../../ui/Card';
import { FactsList } from '../FactsList';
import type { Fact } from '../FactsList';

export function RuntimeSection() {
  const rows: Fact[] = [
    ['Desktop flag', String(isDesktopFlag()), 'out-runtime-desktop'],
    ['Bridge present', String(hasHostBridge()), 'out-runtime-bridge'],
    ['Client version', buildInfo.version, 'out-runtime-version'],
    ['Service origin', serviceOrigin(), 'out-runtime-origin'],
    ['Build profile', buildInfo.profile, 'out-runtime-profile'],
  ];
  return (
    <Card
      title="Runtime"
      description="What this page was built with and what the host gave it."
      icon={<Cpu size={18} strokeWidth={1.75} />}
    >
      <FactsList rows={rows} />
    </Card>
  );
}
