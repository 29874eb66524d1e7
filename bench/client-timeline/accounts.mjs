// Registered users for the benchmark's channel and conversation.
const PASSWORD = 'bench-password-1';

export async function register(call, username) {
  const catalog = await call('GET', '/legal/catalog');
  return call('POST', '/auth/register', {
    body: {
      username,
      email: `${username}@example.test`,
      password: PASSWORD,
      acceptedLegalDocuments: catalog.documents
        .filter((document) => document.requiredForRegistration)
        .map(({ slug, version }) => ({ slug, version })),
    },
  });
}

/** A short random tail, so every run's names are new. */
export const runSuffix = () => Math.random().toString(36).slice(2, 8);
