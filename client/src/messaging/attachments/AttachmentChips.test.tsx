import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../core/i18n';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { AttachButton } from './AttachButton';
import { AttachmentChips } from './AttachmentChips';
import { DropOverlay } from './DropOverlay';
import type { PendingAttachment } from './pendingAttachments';
import { useFileDrop } from './useFileDrop';

function aPending(fields: Partial<PendingAttachment>): PendingAttachment {
  return {
    id: fields.file?.name ?? 'id',
    file: new File(['x'.repeat(2048)], 'notes.txt'),
    previewUrl: null,
    objectKey: null,
    publicUrl: null,
    status: 'pending',
    error: null,
    progress: null,
    ...fields,
  };
}

beforeEach(() => setLanguagePreference('en'));
afterEach(unmountAll);

describe('attachment chips', () => {
  it('shows each state after the size, progress while uploading and marks errors', async () => {
    const chips = [
      aPending({ file: new File(['a'], 'a.png'), previewUrl: 'blob:a' }),
      aPending({ file: new File(['x'.repeat(2048)], 'b.txt'), status: 'uploading', progress: 0.4 }),
      aPending({ file: new File(['c'], 'c.txt'), status: 'uploaded' }),
      aPending({ file: new File(['d'], 'd.txt'), status: 'error', error: 'Dosya yüklenemedi' }),
    ];
    const page = await mountInDocument(
      <AttachmentChips attachments={chips} onRemove={() => undefined} disabled={false} />,
    );
    const rows = [...page.querySelectorAll('[data-testid="attachment-chip"]')];
    expect(rows.map((row) => row.querySelector('.attachment-chip__meta')?.textContent)).toEqual([
      '1 B',
      '2.0 KB - Uploading',
      '1 B - Ready',
      '1 B - Dosya yüklenemedi',
    ]);
    expect(rows[0]?.querySelector('img')?.getAttribute('src')).toBe('blob:a');
    expect(rows[1]?.querySelector('[role="progressbar"]')?.getAttribute('aria-valuenow')).toBe(
      '40',
    );
    expect(page.querySelectorAll('[role="progressbar"]')).toHaveLength(1);
    expect(rows.map((row) => row.getAttribute('aria-invalid'))).toEqual([null, null, null, 'true']);
  });

  it('removes by id, but not while a send runs', async () => {
    const onRemove = vi.fn();
    const chip = aPending({ id: 'p1' });
    const render = (disabled: boolean) =>
      mountInDocument(
        <AttachmentChips attachments={[chip]} onRemove={onRemove} disabled={disabled} />,
      );
    const press = (page: HTMLElement) => {
      act(() => {
        page.querySelector<HTMLButtonElement>('[aria-label="Remove attachment"]')?.click();
      });
    };

    press(await render(true));
    expect(onRemove).not.toHaveBeenCalled();
    unmountAll();
    press(await render(false));
    expect(onRemove).toHaveBeenCalledWith('p1');
  });
});

describe('choosing files', () => {
  it('hands over every chosen file and resets the chooser', async () => {
    const onFiles = vi.fn();
    const page = await mountInDocument(<AttachButton onFiles={onFiles} disabled={false} />);
    const input = page.querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(input.multiple).toBe(true);
    expect(input.accept).toBe('');
    const files = [new File(['a'], 'a.txt'), new File(['b'], 'b.txt')];
    Object.defineProperty(input, 'files', { value: files, configurable: true });
    let reset = false;
    Object.defineProperty(input, 'value', {
      configurable: true,
      get: () => '',
      set: (value: string) => {
        reset = value === '';
      },
    });
    await act(() => input.dispatchEvent(new Event('change', { bubbles: true })));
    expect(onFiles).toHaveBeenCalledWith(files);
    expect(reset).toBe(true);
  });
});

describe('dropping files', () => {
  function DropArea({ onFiles }: { onFiles: (files: File[]) => void }) {
    const { dragging, handlers } = useFileDrop(onFiles, true);
    return (
      <div data-testid="area" {...handlers}>
        <span data-testid="child">child</span>
        <DropOverlay visible={dragging} />
      </div>
    );
  }

  function drag(target: Element, type: string, types: string[], files: File[] = []) {
    const event = new Event(type, { bubbles: true, cancelable: true });
    Object.defineProperty(event, 'dataTransfer', {
      value: { types, files, dropEffect: 'none' },
    });
    return act(() => target.dispatchEvent(event));
  }

  it('shows the overlay while files are over the area, counting enters and leaves', async () => {
    const onFiles = vi.fn();
    const page = await mountInDocument(<DropArea onFiles={onFiles} />);
    const area = page.querySelector('[data-testid="area"]')!;
    const child = page.querySelector('[data-testid="child"]')!;
    const overlay = () => page.querySelector('[data-testid="drop-overlay"]');

    await drag(area, 'dragenter', ['text/plain']);
    expect(overlay()).toBeNull();

    await drag(area, 'dragenter', ['Files']);
    await drag(child, 'dragenter', ['Files']);
    await drag(area, 'dragleave', ['Files']);
    expect(overlay()?.textContent).toBe('Drop filesThey will be attached to your message here.');
    await drag(child, 'dragleave', ['Files']);
    expect(overlay()).toBeNull();

    const file = new File(['a'], 'a.png');
    await drag(area, 'dragenter', ['Files']);
    await drag(child, 'dragenter', ['Files']);
    await drag(child, 'drop', ['Files'], [file]);
    expect(overlay()).toBeNull();
    expect(onFiles).toHaveBeenCalledWith([file]);
  });
});
