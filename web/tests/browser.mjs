// SPDX-License-Identifier: MIT
// Headless Chromium (Debian's, never a downloaded one) on the built site,
// and helpers that read the screen from the page's rows of text.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

import { addressOf, startServer } from '../serve.mjs';

// Flags for a sandboxed machine without a network: no first-run work, no
// background connections, a fresh profile each time.
export const kChromiumFlags = [
  '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: kChromiumFlags,
  });
}

export async function launch(siteFolder) {
  const server = await startServer(siteFolder, 0);
  return { server, browser: await launchBrowser(), base: addressOf(server) };
}

// A phone: touch, a dense screen; held sideways unless the viewport is turned.
export const kPhone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function shutDown({ server, browser }) {
  await browser?.close();
  await new Promise((done) => server?.close(done));
}

// A page of one program, with window.print() recorded instead of opening a
// dialog that nothing would close; on a desktop window unless `device`
// says otherwise (kPhone).
export async function openProgram(browser, base, program, device = { viewport: { width: 1000, height: 700 } }) {
  const context = await browser.newContext({ ...device, acceptDownloads: true });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.printCalls = 0;
    window.print = () => { window.printCalls += 1; };
    // Every input event the program got, for the native replay.
    window.inputGiven = [];
    document.addEventListener('console-input', (event) => window.inputGiven.push(event.detail));
  });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${base}${program}.html`);
  await settle(page);
  return { context, page, problems };
}

// Waits until the program sits waiting for a key with its frame drawn.
export async function settle(page) {
  await page.waitForFunction(() => globalThis.consolePage?.idle() && consolePage.stats.frames > 0);
}

// The 25 rows of the screen as text, from the page's rows, trailing blanks
// dropped.
export async function screenRows(page) {
  return page.$$eval('#screen .row', (rows) => rows.map((row) => row.textContent.trimEnd()));
}

export async function screenText(page) {
  return (await screenRows(page)).join('\n');
}

// Presses keys on the focused screen one by one, each time waiting for the
// program to draw and wait again.
export async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await settle(page);
  }
}

// Where a cell of the screen (row and column from 1) is drawn.
export async function cellCentre(page, row, column) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (column - 0.5) * (box.width / 80), y: box.y + (row - 0.5) * (box.height / 25) };
}

// A left click on a cell of the screen.
export async function clickCell(page, row, column) {
  const { x, y } = await cellCentre(page, row, column);
  await page.mouse.click(x, y);
  await settle(page);
}

export async function type(page, text) {
  for (const character of text) {
    await page.keyboard.type(character);
    await settle(page);
  }
}

export async function clickKey(page, label) {
  await page.click(`#keys button[data-key="${label}"]`);
  await settle(page);
}

// The colours of a cell as the page shows them: its span's classes.
export async function coloursAt(page, row, column) {
  return page.evaluate(([y, x]) => {
    let at = 0;
    for (const span of document.querySelectorAll('#screen .row')[y - 1].children) {
      at += span.textContent.length;
      if (at >= x) {
        const [foreground, background] = span.className.split(' ').map((name) => Number(name.slice(1)));
        return { foreground, background };
      }
    }
    return null;
  }, [row, column]);
}

// Today in the browser, as the program reads it: MM-DD-YYYY.
export async function browserDate(page) {
  return page.evaluate(() => {
    const now = new Date();
    const two = (value) => String(value).padStart(2, '0');
    return `${two(now.getMonth() + 1)}-${two(now.getDate())}-${now.getFullYear()}`;
  });
}

// The page's print view: one text per sheet.
export async function printedSheets(page) {
  return page.$$eval('#print-view .print-page', (sheets) => sheets.map((sheet) => sheet.textContent));
}

// A printout's bytes as sheets of text: UTF-8, a form feed after each page,
// CR LF line ends.
export function sheetsOf(printout) {
  const pages = printout.toString('utf8').split('\f');
  if (pages.length > 1 && pages[pages.length - 1] === '') pages.pop();
  return pages.map((page) => page.replaceAll('\r\n', '\n').replace(/\n$/, ''));
}

// What the native program shows, prints and saves after the same input:
// the program run through the scripted back end on the input events this
// page received (tests/web).
export async function terminalVersion(page, catdb) {
  const program = await page.evaluate(() => consolePage.program);
  const events = await page.evaluate(() => window.inputGiven);
  const date = await browserDate(page);
  const folder = mkdtempSync(join(tmpdir(), 'web-reference-'));
  try {
    const input = events.map((event) => Buffer.from(event, 'utf8').toString('hex')).join('\n');
    const args = [program, date, folder, ...(catdb ? [catdb] : [])];
    const run = spawnSync(process.env.WEB_REFERENCE ?? 'build/web_reference', args,
                          { input: input === '' ? '' : `${input}\n` });
    if (run.status !== 0) throw new Error(`web_reference failed: ${run.stderr}${run.error ?? ''}`);
    const result = { screen: '', colours: '', printouts: [], files: {} };
    for (const name of readdirSync(folder).sort()) {
      const bytes = readFileSync(join(folder, name));
      if (name === 'screen.txt') result.screen = bytes.toString('utf8');
      else if (name === 'colours.txt') result.colours = bytes.toString('utf8');
      else if (name.startsWith('printout-')) result.printouts[Number(name.slice(9)) - 1] = bytes;
      else result.files[name] = bytes;
    }
    return result;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The screen with every cell, blanks included, as the reference writes it:
// each row's text, and each cell's foreground and background as two hex
// digits, read from the page's rows and their spans' colour classes.
export async function fullScreen(page) {
  return page.evaluate(() => {
    let text = '';
    let colours = '';
    for (const row of document.querySelectorAll('#screen .row')) {
      text += `${row.textContent}\n`;
      for (const span of row.children) {
        const [foreground, background] = span.className.split(' ').map((name) => Number(name.slice(1)));
        const pair = foreground.toString(16) + background.toString(16);
        colours += pair.repeat(span.textContent.length);
      }
      colours += '\n';
    }
    return { text, colours };
  });
}

