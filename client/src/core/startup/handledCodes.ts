/** Codes being handled or already handled, so that a link delivered twice runs once. */
export class HandledCodes {
  private readonly codes = new Set<string>();

  /** False when the code is already taken. */
  take(code: string): boolean {
    if (this.codes.has(code)) return false;
    this.codes.add(code);
    return true;
  }

  /** After a failure the same link may be tried again. */
  release(code: string): void {
    this.codes.delete(code);
  }

  clear(): void {
    this.codes.clear();
  }
}

export const handledHandoffCodes = new HandledCodes();
export const handledInviteCodes = new HandledCodes();
