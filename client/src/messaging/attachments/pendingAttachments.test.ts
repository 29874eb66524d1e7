import { describe, expect, it } from 'vitest';
import { admitFiles, attachmentContentType, rejectedFilesText } from './pendingAttachments';

function aFile(name: string, size: number, type = ''): File {
  const file = new File([], name, { type });
  // A real 25 MiB body is not needed to test the limit.
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

describe('the type announced for an upload', () => {
  const cases: [string, string, string][] = [
    ['photo.png', 'image/png', 'image/png'],
    ['notes.txt', 'text/plain', 'text/plain'],
    ['scan.PDF', '', 'application/pdf'],
    ['a.JPG', '', 'image/jpeg'],
    ['b.jpeg', '', 'image/jpeg'],
    ['c.webp', '', 'image/webp'],
    ['d.gif', '', 'image/gif'],
    ['archive.tar.gz', '', 'application/octet-stream'],
    ['README', '', 'application/octet-stream'],
    ['pdf', '', 'application/octet-stream'],
  ];

  it.each(cases)('%s typed "%s" is announced as %s', (name, type, expected) => {
    expect(attachmentContentType({ name, type })).toBe(expected);
  });
});

describe('admitting files', () => {
  const valid = (count: number) => Array.from({ length: count }, (_, i) => aFile(`f${i}.txt`, 10));
  const cases: [string, File[], number, number, number][] = [
    ['seven valid files with none present', valid(7), 0, 5, 2],
    ['three files next to three present', valid(3), 3, 2, 1],
    ['any file when five are present', valid(1), 5, 0, 1],
    ['exactly 25 MiB', [aFile('big.bin', 26_214_400)], 0, 1, 0],
    ['one byte over 25 MiB', [aFile('big.bin', 26_214_401)], 0, 0, 1],
    ['an empty file', [aFile('empty.txt', 0)], 0, 0, 1],
    ['a blank name', [aFile('   ', 10)], 0, 0, 1],
  ];

  it.each(cases)('%s', (_, files, present, accepted, rejected) => {
    const result = admitFiles(files, present);
    expect(result.accepted).toHaveLength(accepted);
    expect(result.rejected).toBe(rejected);
  });

  it('keeps the order and skips a rejected file without using a place', () => {
    const files = [aFile('a.txt', 1), aFile('empty.txt', 0), aFile('b.txt', 1)];
    expect(admitFiles(files, 3).accepted.map((file) => file.name)).toEqual(['a.txt', 'b.txt']);
  });
});

describe('the rejection notice', () => {
  it.each([
    [1, 'Bir dosya eklenemedi. Dosya başına sınır 25 MB.'],
    [2, '2 dosya eklenemedi. Dosya başına sınır 25 MB.'],
  ])('for %i file(s)', (count, text) => {
    expect(rejectedFilesText(count)).toBe(text);
  });
});
