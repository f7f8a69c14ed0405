// SPDX-License-Identifier: MIT
// The static server over HTTP, without a browser: revalidation answered
// with 304, gzip where it is accepted and pays, the Content-Security-Policy
// on every answer, the loopback address by default.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { addressOf, startServer } from '../serve.mjs';

let folder;
let server;
let base;
// Large enough that compression shows, and of a known modification time.
const kScript = 'console.log("the program");\n'.repeat(200);
const kWasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4000, 7)]);
const kPicture = Buffer.alloc(3000, 1);
const kModified = new Date('2026-03-01T10:00:00Z');

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'serve-test-'));
  writeFileSync(join(folder, 'index.html'), '<!DOCTYPE html><title>Index</title>\n');
  writeFileSync(join(folder, 'program.js'), kScript);
  writeFileSync(join(folder, 'program.wasm'), kWasm);
  writeFileSync(join(folder, 'icon.png'), kPicture);
  for (const name of ['index.html', 'program.js', 'program.wasm', 'icon.png']) {
    utimesSync(join(folder, name), kModified, kModified);
  }
  server = await startServer(folder, 0);
  base = addressOf(server);
});

after(async () => {
  await new Promise((done) => server.close(done));
  rmSync(folder, { recursive: true, force: true });
});

// A GET with the given headers: status, headers and the body as sent.
function get(path, headers = {}) {
  return new Promise((done, fail) => {
    request(new URL(path, base), { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                      body: Buffer.concat(chunks) }));
      response.on('error', fail);
    }).on('error', fail).end();
  });
}

test('listens on the loopback address unless told otherwise', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

test('a revalidation of an unchanged file is answered with 304 and no body', async () => {
  const first = await get('program.js');
  assert.equal(first.status, 200);
  assert.ok(first.headers.etag);
  assert.equal(first.headers['last-modified'], kModified.toUTCString());
  const cases = [
    { headers: { 'If-None-Match': first.headers.etag }, status: 304 },
    { headers: { 'If-None-Match': `"other", ${first.headers.etag}` }, status: 304 },
    { headers: { 'If-None-Match': '"other"' }, status: 200 },
    { headers: { 'If-Modified-Since': kModified.toUTCString() }, status: 304 },
    { headers: { 'If-Modified-Since': new Date(kModified.getTime() - 1000).toUTCString() }, status: 200 },
    // The tag decides where there is one.
    { headers: { 'If-None-Match': '"other"', 'If-Modified-Since': kModified.toUTCString() }, status: 200 },
  ];
  for (const { headers, status } of cases) {
    const answer = await get('program.js', headers);
    assert.equal(answer.status, status, JSON.stringify(headers));
    if (status === 304) {
      assert.equal(answer.body.length, 0);
      assert.equal(answer.headers.etag, first.headers.etag);
    }
  }
});

test('a changed file is a new tag, and the old one no longer revalidates', async () => {
  const name = 'changing.js';
  writeFileSync(join(folder, name), 'one();\n');
  utimesSync(join(folder, name), kModified, kModified);
  const first = await get(name);
  writeFileSync(join(folder, name), 'two(); three();\n');
  const again = await get(name, { 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 200);
  assert.equal(again.body.toString(), 'two(); three();\n');
  assert.notEqual(again.headers.etag, first.headers.etag);
});

test('text and WebAssembly go gzipped to a browser that accepts it, pictures as they are', async () => {
  const cases = [
    { path: 'program.js', bytes: Buffer.from(kScript), gzip: true },
    { path: 'program.wasm', bytes: kWasm, gzip: true },
    { path: 'index.html', bytes: Buffer.from('<!DOCTYPE html><title>Index</title>\n'), gzip: true },
    { path: 'icon.png', bytes: kPicture, gzip: false },
  ];
  for (const { path, bytes, gzip } of cases) {
    const answer = await get(path, { 'Accept-Encoding': 'br, gzip, deflate' });
    assert.equal(answer.status, 200, path);
    if (gzip) {
      assert.equal(answer.headers['content-encoding'], 'gzip', path);
      assert.equal(answer.headers.vary, 'Accept-Encoding', path);
      assert.equal(Number(answer.headers['content-length']), answer.body.length, path);
      assert.deepEqual(gunzipSync(answer.body), bytes, path);
    } else {
      assert.equal(answer.headers['content-encoding'], undefined, path);
      assert.deepEqual(answer.body, bytes, path);
    }
    // Without the header, or with gzip refused, the file as it is.
    for (const headers of [{}, { 'Accept-Encoding': 'gzip;q=0, deflate' }]) {
      const plain = await get(path, headers);
      assert.equal(plain.headers['content-encoding'], undefined, `${path} ${JSON.stringify(headers)}`);
      assert.deepEqual(plain.body, bytes, path);
    }
  }
  assert.ok((await get('program.js', { 'Accept-Encoding': 'gzip' })).body.length < kScript.length / 10);
});

test('every answer carries the Content-Security-Policy', async () => {
  for (const path of ['', 'index.html', 'program.js', 'program.wasm', 'icon.png']) {
    const answer = await get(path);
    assert.equal(answer.status, 200, path);
    assert.equal(answer.headers['content-security-policy'],
                 "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'", path);
  }
  assert.equal((await get('program.wasm')).headers['content-type'], 'application/wasm');
});

test('nothing outside the folder, and a missing file is a 404', async () => {
  assert.equal((await get('missing.js')).status, 404);
  assert.equal((await get('/..%2f..%2fetc%2fpasswd')).status, 403);
});
