import { useEffect, useState } from 'react';
import { authApi } from '../../api/authApi';
import { useAuthStore } from '../../stores/authStore';
import { useToastStore } from '../../stores/toastStore';
import { Button, TextField, Toast } from '../../ui';
import { WorkspacePage } from '../WorkspacePage';
import './HarnessApp.css';

function SignInForm() {
  const [identifier, setIdentifier] = useState('');
  const [password, setPassword] = useState('');
  const [failure, setFailure] = useState<string | null>(null);
  const signIn = async () => {
    try {
      const answer = await authApi.login({ identifier, password });
      await useAuthStore.getState().setAuth(answer.user, answer.accessToken, answer.refreshToken);
    } catch (error) {
      setFailure(String(error));
    }
  };
  return (
    <form
      className="harness__sign-in"
      data-testid="harness-sign-in"
      onSubmit={(event) => {
        event.preventDefault();
        void signIn();
      }}
    >
      <TextField label="Identifier" value={identifier} onValueChange={setIdentifier} />
      <TextField label="Password" type="password" value={password} onValueChange={setPassword} />
      <Button variant="primary" type="submit">
        Sign in
      </Button>
      {failure ? <p role="alert">{failure}</p> : null}
    </form>
  );
}

function Toasts() {
  const toasts = useToastStore((state) => state.toasts);
  return (
    <div className="harness__toasts">
      {toasts.map((toast) => (
        <Toast
          key={toast.id}
          type={toast.type}
          message={toast.message}
          onDismiss={() => {
            useToastStore.getState().remove(toast.id);
          }}
        />
      ))}
    </div>
  );
}

export function HarnessApp() {
  const [ready, setReady] = useState(false);
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  useEffect(() => {
    void useAuthStore
      .getState()
      .initFromStorage()
      .finally(() => {
        setReady(true);
      });
  }, []);
  if (!ready) return null;
  return (
    <div className="harness">
      {signedIn ? <WorkspacePage /> : <SignInForm />}
      <Toasts />
    </div>
  );
}
