import { useState } from 'react';
import { ExternalLink, Link } from 'lucide-react';
import { describeExternalLink, openExternalUrl } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { TextField } from '../../ui/TextField';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';

export function LinkSection() {
  const [url, setUrl] = useState('https://www.example.com/docs?ref=parlune');
  const [title, setTitle] = useState('  Example docs  ');
  const [described, runDescribe] = useAction();
  const [opened, runOpen] = useAction();

  return (
    <Card
      title="External link"
      description="Only http and https addresses leave the application."
      icon={<ExternalLink size={18} strokeWidth={1.75} />}
    >
      <TextField
        label="Address"
        value={url}
        onValueChange={setUrl}
        placeholder="https://…"
        data-testid="input-open-url"
      />
      <TextField
        label="Title (optional)"
        value={title}
        onValueChange={setTitle}
        data-testid="input-open-title"
      />
      <div className="actions">
        <Button
          icon={<Link size={16} strokeWidth={1.75} />}
          data-testid="btn-link-describe"
          onClick={() => void runDescribe(() => Promise.resolve(describeExternalLink(url, title)))}
        >
          Preview request
        </Button>
        <Button
          variant="primary"
          icon={<ExternalLink size={16} strokeWidth={1.75} />}
          data-testid="btn-open-url"
          busy={opened.state === 'running'}
          onClick={() => void runOpen(() => openExternalUrl(url))}
        >
          Open in browser
        </Button>
      </div>
      <OutputLine label="Request" result={described} testId="out-link-describe" />
      <OutputLine label="Open" result={opened} testId="out-open-url" />
    </Card>
  );
}
