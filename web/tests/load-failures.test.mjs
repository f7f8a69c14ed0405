// SPDX-License-Identifier: MIT
// Each way a program's page can fail to load says why under the screen,
// with what to do, instead of a black screen and the usual hint; a .wasm
// served with another type still starts.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { launch, screenText, settle, shutDown } from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
let env;
before(async () => { env = await launch(kSite); });
after(async () => { await shutDown(env); });

// What the page shows under its screen once it has given up or started.
async function loadProblems(page) {
  const box = page.locator('#load-problems');
  await box.waitFor();
  return box.innerText();
}

const kFailures = [
  {
    name: 'opened as a file',
    url: () => pathToFileURL(join(resolve(kSite), 'fablewick.html')).href,
    says: /open it through a web server: tools\/web, or any static server\./,
  },
  {
    name: 'a browser without WebAssembly',
    url: () => `${env.base}fablewick.html`,
    prepare: (page) => page.addInitScript(() => { delete globalThis.WebAssembly; }),
    says: /lacks WebAssembly\): open the page in an up-to-date browser\./,
  },
  {
    name: 'the program\'s WebAssembly missing',
    url: () => `${env.base}fablewick.html`,
    prepare: (page) => page.route('**/fablewick.wasm', (route) => route.fulfill({ status: 404, body: 'gone' })),
    says: /Could not load fablewick\.wasm \(the server answered 404[^)]*\): put every file of the built site/,
  },
  {
    name: 'a script of the page missing',
    url: () => `${env.base}tallybook.html`,
    prepare: (page) => page.route('**/console-page.js', (route) => route.fulfill({ status: 404, body: 'gone' })),
    says: /Could not load console-page\.js/,
  },
  {
    name: 'no answer for a script of the page',
    url: () => `${env.base}fablewick.html`,
    prepare: (page) => page.route('**/console-page.js', (route) => route.abort('connectionrefused')),
    says: /Could not load console-page\.js: check the connection and that every file of the built site is on the server/,
  },
  {
    name: 'the program\'s data file missing',
    url: () => `${env.base}tallybook.html`,
    prepare: (page) => page.route('**/tallybook.data', (route) => route.fulfill({ status: 404, body: 'gone' })),
    says: /Could not load tallybook\.data/,
  },
  {
    name: 'no answer for the program',
    url: () => `${env.base}tallybook.html`,
    prepare: (page) => page.route('**/tallybook.wasm', (route) => route.abort('connectionrefused')),
    says: /Could not load tallybook\.wasm( \(no answer from the server\): check the connection|:)/,
  },
];

for (const failure of kFailures) {
  test(`${failure.name}: the page says why, in place of the key hint`, async () => {
    const context = await env.browser.newContext();
    const page = await context.newPage();
    await failure.prepare?.(page);
    await page.goto(failure.url());
    const text = await loadProblems(page);
    assert.match(text, failure.says);
    // One line for one cause: what follows from it adds nothing.
    assert.equal(text.split('\n').filter((line) => line.trim() !== '').length, 1, text);
    assert.equal(await page.locator('#hint').isVisible(), false);
    assert.equal(await page.locator('#load-problems').getAttribute('role'), 'alert');
    await context.close();
  });
}

test('a .wasm served as text still starts, and the page says how to serve it', async () => {
  const context = await env.browser.newContext();
  const page = await context.newPage();
  const program = readFileSync(join(kSite, 'fablewick.wasm'));
  await page.route('**/fablewick.wasm', (route) =>
    route.fulfill({ status: 200, contentType: 'text/plain', body: program }));
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${env.base}fablewick.html`);
  await settle(page);
  assert.match(await screenText(page), /Fablewick/);
  assert.match(await loadProblems(page),
               /fablewick\.wasm came as text\/plain, not application\/wasm, .*send \.wasm files as application\/wasm/);
  assert.equal(await page.locator('#hint').isVisible(), true);
  assert.deepEqual(problems, []);
  await context.close();
});
