// Ids go into request paths, so text from an address is taken as an id only when it has an id's
// characters: letters, digits, '-' and '_', at most 64 of them.
const ID_TEXT = /^[A-Za-z0-9_-]{1,64}$/;

export function isIdText(value: string): boolean {
  return ID_TEXT.test(value);
}
