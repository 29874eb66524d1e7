import { useState } from 'react';
import { Upload } from 'lucide-react';
import { uploadPresignedPost } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { FileField } from '../../ui/FileField';
import { TextArea } from '../../ui/TextArea';
import { TextField } from '../../ui/TextField';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';

const PROBE_TEXT = 'Parlune diagnostics upload probe\n';

function parseFields(text: string): Record<string, string> {
  const trimmed = text.trim();
  if (trimmed === '') return {};
  const parsed: unknown = JSON.parse(trimmed);
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) {
    throw new Error('Fields must be a JSON object of strings.');
  }
  const fields: Record<string, string> = {};
  for (const [name, value] of Object.entries(parsed)) {
    if (typeof value !== 'string') throw new Error(`Field "${name}" is not a string.`);
    fields[name] = value;
  }
  return fields;
}

async function upload(url: string, fieldsText: string, fileName: string, file: File | null) {
  const fields = parseFields(fieldsText);
  const bytes = file
    ? new Uint8Array(await file.arrayBuffer())
    : new TextEncoder().encode(PROBE_TEXT);
  await uploadPresignedPost(url, fields, fileName, bytes);
  return { uploaded: true, bytes: bytes.length };
}

export function UploadSection() {
  const [url, setUrl] = useState('');
  const [fieldsText, setFieldsText] = useState('{}');
  const [fileName, setFileName] = useState('probe.txt');
  const [file, setFile] = useState<File | null>(null);
  const [result, run] = useAction();

  return (
    <Card
      title="Upload to storage"
      description="A presigned multipart POST: the fields in order, then the file."
      icon={<Upload size={18} strokeWidth={1.75} />}
    >
      <TextField
        label="Upload URL"
        value={url}
        onValueChange={setUrl}
        placeholder="http://127.0.0.1:5080/…"
        data-testid="input-upload-url"
      />
      <TextArea
        label="Fields (JSON object)"
        value={fieldsText}
        onValueChange={setFieldsText}
        rows={3}
        mono
        data-testid="input-upload-fields"
      />
      <TextField
        label="File name"
        value={fileName}
        onValueChange={setFileName}
        data-testid="input-upload-filename"
      />
      <FileField
        label="File (a short text probe when none is chosen)"
        data-testid="input-upload-file"
        onFileChange={(chosen) => {
          setFile(chosen);
          if (chosen) setFileName(chosen.name);
        }}
      />
      <div className="actions">
        <Button
          variant="primary"
          icon={<Upload size={16} strokeWidth={1.75} />}
          data-testid="btn-upload"
          busy={result.state === 'running'}
          onClick={() => void run(() => upload(url, fieldsText, fileName, file))}
        >
          Upload
        </Button>
      </div>
      <OutputLine result={result} testId="out-upload" />
    </Card>
  );
}
