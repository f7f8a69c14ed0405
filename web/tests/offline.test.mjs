// SPDX-License-Identifier: MIT
// The site as an app: after one visit both programs start with no network;
// a new build takes over whole on a later load, never mixed with the old;
// each program can be installed; every page names its icon, so no browser
// asks for /favicon.ico.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import { addressOf, startServer } from '../serve.mjs';
import {
  fullScreen, kChromiumFlags, launch, openProgram, press, screenText, settle, shutDown, terminalVersion,
} from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
const kCatdb = process.env.WEB_CATDB ?? 'build/catdb.dat';
let env;
// Every path the server was asked for.
let asked = [];
before(async () => {
  env = await launch(kSite);
  env.server.on('request', (request) => asked.push(new URL(request.url, env.base).pathname));
});
after(async () => { await shutDown(env); });

// Resolves once the site's offline copy is complete and in charge.
async function offlineCopyReady(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

test('after one visit both programs and the index start with no network', async () => {
  const { context, page, problems } = await openProgram(env.browser, env.base, 'fablewick');
  await offlineCopyReady(page);

  await context.setOffline(true);
  asked = [];
  await page.reload();
  await settle(page);
  assert.match(await screenText(page), /Fablewick/);
  await press(page, 'Space');
  assert.match(await screenText(page), /What is your first name\?/);

  await page.goto(`${env.base}tallybook.html`);
  await settle(page);
  assert.match(await screenText(page), /2 - Programs for Teachers/);
  // A category, then a description from the program's data file.
  await press(page, '2', 'ArrowDown', 'F2');
  const shown = await fullScreen(page);
  const expected = await terminalVersion(page, kCatdb);
  assert.equal(shown.text, expected.screen);
  assert.equal(shown.colours, expected.colours);

  await page.goto(env.base);
  assert.equal(await page.locator('a[href="tallybook.html"]').count(), 1);
  assert.deepEqual(asked, [], 'nothing reached the server');
  assert.equal(await page.locator('#load-problems').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

// The built worker names its files and marks the lines the build fills in.
function siteFiles(folder) {
  const text = readFileSync(join(folder, 'service-worker.js'), 'utf8');
  return JSON.parse(text.match(/^const kSiteFiles = (.*); \/\/ site files$/m)[1]).filter((file) => file !== './');
}

// Waits out the reloads a page may do on its own; the title, once a page
// stays.
async function titleAfterLoads(page) {
  for (;;) {
    try {
      await page.waitForLoadState('load');
      await settle(page);
      return await page.title();
    } catch (error) {
      if (!/context was destroyed|navigat/i.test(error.message)) throw error;
    }
  }
}

test('a new build takes over whole on the next load, never mixed with the old', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'site-update-'));
  const server = await startServer(folder, 0);
  const context = await env.browser.newContext();
  try {
    cpSync(kSite, folder, { recursive: true });
    const base = addressOf(server);
    const page = await context.newPage();
    await page.goto(`${base}fablewick.html`);
    await settle(page);
    await offlineCopyReady(page);

    // A new build: two files of it changed, and its worker made as the
    // build makes it.
    const html = join(folder, 'fablewick.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('<title>Fablewick</title>', '<title>Fablewick 2</title>'));
    appendFileSync(join(folder, 'console-page.css'), '/* build 2 */\n');
    const worker = join(folder, 'service-worker.js');
    const made = spawnSync(process.execPath,
                           ['web/make_service_worker.mjs', worker, worker, folder, ...siteFiles(folder)]);
    assert.equal(made.status, 0, String(made.stderr));

    // Which build each of the page's files comes from, as the page gets them.
    const builds = async () => ({
      page: (await titleAfterLoads(page)) === 'Fablewick 2' ? 2 : 1,
      style: await page.evaluate(async () => ((await (await fetch('console-page.css')).text()).includes('build 2') ? 2 : 1)),
    });

    // The page that finds the new build still runs wholly on the old one;
    // the new one installs meanwhile.
    await page.reload();
    const during = await builds();
    assert.equal(during.style, during.page, 'one build at a time');
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing;
      if (!worker) return;
      await new Promise((done) => {
        worker.addEventListener('statechange', () => { if (worker.state !== 'installing') done(); });
      });
    });

    // The next load is wholly the new build, and the old copy is gone.
    await page.reload();
    assert.deepEqual(await builds(), { page: 2, style: 2 });
    assert.equal((await page.evaluate(() => caches.keys())).length, 1);
    assert.match(await screenText(page), /Fablewick/);
  } finally {
    await context.close();
    await new Promise((done) => server.close(done));
    rmSync(folder, { recursive: true, force: true });
  }
});

test('each program is installable as an app with its own icon', async () => {
  // Installing needs a profile of its own (not an incognito context).
  const profile = mkdtempSync(join(tmpdir(), 'install-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: kChromiumFlags,
  });
  try {
    for (const program of ['fablewick', 'tallybook']) {
      const page = await context.newPage();
      await page.goto(`${env.base}${program}.html`);
      await settle(page);
      await offlineCopyReady(page);
      const devtools = await context.newCDPSession(page);
      const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], program);
      const manifest = await devtools.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, [], program);
      const icons = JSON.parse(manifest.data).icons.map((icon) => icon.src);
      assert.ok(icons.includes(`icons/${program}-512.png`), program);
      await page.close();
    }
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

test('every page names its icon, a picture the server has; none asks for /favicon.ico', async () => {
  const context = await env.browser.newContext();
  const page = await context.newPage();
  asked = [];
  for (const path of ['', 'fablewick.html', 'tallybook.html']) {
    await page.goto(`${env.base}${path}`);
    await page.waitForLoadState('load');
    const icon = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
    const answer = await page.request.get(icon);
    assert.equal(answer.status(), 200, path);
    assert.equal(answer.headers()['content-type'], 'image/png', path);
  }
  assert.ok(!asked.includes('/favicon.ico'), asked.join(' '));
  await context.close();
});
