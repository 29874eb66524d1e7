// Downloads through the save dialog and presigned uploads, against a local HTTP server.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { answerSaveDialog as answerSaveDialogOf, DesktopSession, Host, typeInSaveDialog, xdotool } from './harness.mjs';

let session;
let host;
let server;
let base;
const uploads = [];

function storage(request, response) {
  const chunks = [];
  request.on('data', (chunk) => chunks.push(chunk));
  request.on('end', () => {
    const url = new URL(request.url, base);
    if (request.method === 'POST') {
      uploads.push({ path: url.pathname, headers: request.headers, body: Buffer.concat(chunks).toString('latin1') });
      response.writeHead(Number(url.searchParams.get('status') ?? 204));
      response.end();
    } else if (url.pathname === '/moved') {
      response.writeHead(302, { Location: '/files/report.pdf' });
      response.end();
    } else if (url.pathname === '/files/report.pdf') {
      response.writeHead(200, { 'Content-Type': 'application/pdf' });
      response.end(Buffer.from('%PDF-1.4 rapor içeriği'));
    } else {
      response.writeHead(404);
      response.end('missing');
    }
  });
}

before(async () => {
  server = http.createServer(storage);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}`;
  session = await DesktopSession.start();
  host = await Host.start(session);
});

after(async () => {
  await host?.stop();
  await session?.stop();
  server?.close();
});

const answerSaveDialog = (keys) => answerSaveDialogOf(session, keys);
const chooseFile = (target) => typeInSaveDialog(session, target);

test('a download follows a redirect and saves the file where the user chose', async () => {
  const target = path.join(session.root, 'rapor.pdf');
  const answer = host.invoke('download_attachment_to_path', { url: `${base}/moved`, fileName: ' -rapor.pdf. ' });
  await answerSaveDialog(chooseFile(target));
  assert.deepEqual(await answer, { ok: true, value: target });
  assert.equal(readFileSync(target, 'utf8'), '%PDF-1.4 rapor içeriği');
});

test('a failed download leaves the file the user chose to replace untouched', async () => {
  const target = path.join(session.root, 'keep.txt');
  writeFileSync(target, 'önceki içerik');
  const answer = host.invoke('download_attachment_to_path', { url: `${base}/gone`, fileName: 'keep.txt' });
  await answerSaveDialog(async (window) => {
    await chooseFile(target)(window);
    // Qt asks before replacing an existing file; the user says yes.
    await new Promise((resolve) => setTimeout(resolve, 500));
    await xdotool(session, 'key', 'alt+y');
  });
  assert.deepEqual(await answer, { ok: false, value: 'Dosya indirilemedi.' });
  assert.equal(readFileSync(target, 'utf8'), 'önceki içerik');
});

test('cancelling the save dialog answers null and downloads nothing', async () => {
  const answer = host.invoke('download_attachment_to_path', { url: `${base}/files/report.pdf`, fileName: 'x.pdf' });
  await answerSaveDialog(() => xdotool(session, 'key', 'Escape'));
  assert.deepEqual(await answer, { ok: true, value: null });
  assert.equal(existsSync(path.join(session.root, 'x.pdf')), false);
});

test('uploads map the storage answer to their texts', async () => {
  const cases = [
    [204, true, null],
    [200, true, null],
    [413, false, 'Dosya boyutu izin verilen sınırı aşıyor.'],
    [404, false, 'Dosya depolama alanı hazır değil.'],
    [500, false, 'Dosya yüklenemedi (500).'],
  ];
  for (const [status, ok, value] of cases) {
    const answer = await host.invoke('upload_presigned_post', {
      url: `${base}/bucket?status=${status}`,
      fields: { key: 'uploads/a.png', policy: 'cG9saWN5' },
      fileName: 'a.png',
      fileBytes: [137, 80, 78, 71],
    });
    assert.deepEqual(answer, { ok, value }, `status ${status}`);
  }
});

test('an upload sends the fields, then the file with the media type its fields name', async () => {
  const cases = [
    [{ key: 'k1', 'Content-Type': 'image/png' }, 'image/png'],
    [{ key: 'k2', 'content-type': 'text/plain' }, 'text/plain'],
    [{ key: 'k3', 'Content-Type': 'image/webp', 'content-type': 'text/plain' }, 'image/webp'],
    [{ key: 'k4', 'CONTENT-TYPE': 'image/gif' }, null],
  ];
  for (const [fields, mediaType] of cases) {
    uploads.length = 0;
    const answer = await host.invoke('upload_presigned_post', {
      url: `${base}/bucket`,
      fields,
      fileName: 'görsel.png',
      fileBytes: [0, 1, 2, 255],
    });
    assert.deepEqual(answer, { ok: true, value: null });
    const { headers, body } = uploads[0];
    assert.match(headers['content-type'], /^multipart\/form-data; boundary=/);
    assert.ok(body.indexOf(`name="key"\r\n\r\n${fields.key}\r\n`) > 0, 'the key field');
    const filePart = body.slice(body.indexOf('name="file"'));
    assert.ok(body.indexOf('name="key"') < body.indexOf('name="file"'), 'fields come first');
    const partHeaders = filePart.slice(0, filePart.indexOf('\r\n\r\n'));
    assert.equal(partHeaders.match(/Content-Type: (.*)/i)?.[1] ?? null, mediaType, JSON.stringify(fields));
    const content = filePart.slice(filePart.indexOf('\r\n\r\n') + 4, filePart.indexOf('\r\n\r\n') + 8);
    assert.deepEqual([...Buffer.from(content, 'latin1')], [0, 1, 2, 255]);
  }
  const invalid = await host.invoke('upload_presigned_post', {
    url: `${base}/bucket`,
    fields: { 'Content-Type': 'not a type' },
    fileName: 'a',
    fileBytes: [1],
  });
  assert.deepEqual(invalid, { ok: false, value: 'Dosya türü yükleme isteğine eklenemedi.' });
});
