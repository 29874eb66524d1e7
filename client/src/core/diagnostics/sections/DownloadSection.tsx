import { useState } from 'react';
import { Download } from 'lucide-react';
import { downloadAttachmentToPath } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { TextField } from '../../ui/TextField';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';

export function DownloadSection() {
  const [url, setUrl] = useState('');
  const [fileName, setFileName] = useState('attachment.bin');
  const [result, run] = useAction();

  return (
    <Card
      title="Save attachment"
      description="The host asks where to save, then downloads the file there."
      icon={<Download size={18} strokeWidth={1.75} />}
    >
      <TextField
        label="File URL"
        value={url}
        onValueChange={setUrl}
        placeholder="http://127.0.0.1:5080/…"
        data-testid="input-download-url"
      />
      <TextField
        label="File name"
        value={fileName}
        onValueChange={setFileName}
        data-testid="input-download-filename"
      />
      <div className="actions">
        <Button
          variant="primary"
          icon={<Download size={16} strokeWidth={1.75} />}
          data-testid="btn-download"
          busy={result.state === 'running'}
          onClick={() => void run(() => downloadAttachmentToPath(url, fileName))}
        >
          Save…
        </Button>
      </div>
      <OutputLine result={result} testId="out-download" />
    </Card>
  );
}
