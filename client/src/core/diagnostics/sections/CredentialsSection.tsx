import { useState } from 'react';
import { FolderOpen, KeyRound, Save, X } from 'lucide-react';
import { tokenStorage } from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { TextField } from '../../ui/TextField';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';

export function CredentialsSection() {
  const [accessToken, setAccessToken] = useState('diagnostics-access-token');
  const [refreshToken, setRefreshToken] = useState('diagnostics-refresh-token');
  const [result, run] = useAction();

  return (
    <Card
      title="Credentials"
      description="The session's token pair in the system keyring (local storage in a browser)."
      icon={<KeyRound size={18} strokeWidth={1.75} />}
    >
      <div className="row">
        <TextField
          label="Access token"
          value={accessToken}
          onValueChange={setAccessToken}
          autoComplete="off"
          data-testid="input-credentials-access"
        />
        <TextField
          label="Refresh token"
          value={refreshToken}
          onValueChange={setRefreshToken}
          autoComplete="off"
          data-testid="input-credentials-refresh"
        />
      </div>
      <div className="actions">
        <Button
          variant="primary"
          icon={<Save size={16} strokeWidth={1.75} />}
          data-testid="btn-credentials-save"
          onClick={() =>
            void run(async () => {
              await tokenStorage.save({ accessToken, refreshToken });
              return null;
            })
          }
        >
          Save
        </Button>
        <Button
          icon={<FolderOpen size={16} strokeWidth={1.75} />}
          data-testid="btn-credentials-load"
          onClick={() => void run(() => tokenStorage.load())}
        >
          Load
        </Button>
        <Button
          variant="danger"
          icon={<X size={16} strokeWidth={1.75} />}
          data-testid="btn-credentials-clear"
          onClick={() =>
            void run(async () => {
              await tokenStorage.clear();
              return null;
            })
          }
        >
          Clear
        </Button>
      </div>
      <OutputLine result={result} testId="out-credentials" />
    </Card>
  );
}
