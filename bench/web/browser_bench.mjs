// SPDX-License-Identifier: MIT
// The browser edition's figures, in headless Chromium against a local
// server: navigation to the first screen painted, key to the next screen
// painted, the bytes a page transfers, and the CPU an idle page uses; each
// beside the floor, a static page that shows the same first screen as rows
// of HTML and swaps in the second on a key. Not a test: it prints one table
// (tools/web --bench).
//   node bench/web/browser_bench.mjs [--runs N] [--idle SECONDS]
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, settle } from '../../web/tests/browser.mjs';

const options = { runs: 11, idle: 10, site: process.env.WEB_SITE ?? 'build-web/site',
                  reference: process.env.WEB_REFERENCE ?? 'build/web_reference' };
for (let i = 2; i < process.argv.length; i += 2) {
  const value = Number(process.argv[i + 1]);
  if (process.argv[i] === '--runs' && value >= 1) options.runs = value;
  else if (process.argv[i] === '--idle' && value >= 1) options.idle = value;
  else {
    console.error('usage: browser_bench.mjs [--runs N] [--idle SECONDS]');
    process.exit(2);
  }
}

// The keys of each scripted session, grouped by what they do on screen:
// the same sessions as the terminal benchmark's. A screen's first showing
// in a page is reported apart, since the browser compiles the program's
// code for it and draws its glyphs for the first time then.
const kScripts = {
  fablewick: [
    ['title -> first question (first time)', ['Space']],
    ['type a name letter', ['m', 'a', 'r', 'y']],
    ['Enter: next question', ['Enter']],
    ['type a name letter', ['t', 'o', 'm']],
    ['Enter: next question', ['Enter']],
    ['pick by letter', ['o', 'b', 'g', 'p', 'c']],
    ['last pick -> story menu (first time)', ['s']],
    ['story menu -> page 1 (first time)', ['1']],
    ['page a story (PgDn/PgUp)', ['PageDown', 'PageUp', 'PageDown', 'PageUp']],
    ['ESC: story page -> menu', ['Escape']],
    ['story menu -> page 1 (again)', ['4']],
    ['page a story (PgDn/PgUp)', ['PageDown', 'PageUp', 'PageDown', 'PageUp']],
    ['ESC: story page -> menu', ['Escape']],
  ],
  tallybook: [
    ['main menu -> Teachers (first time)', ['2']],
    ['Teachers: type a quantity digit', ['1']],
    ['Teachers: move the highlight', ['ArrowDown', 'ArrowDown']],
    ['Teachers: type a quantity digit', ['2', '3']],
    ['Teachers: move the highlight', ['ArrowUp', 'ArrowDown']],
    ['ESC: Teachers -> main menu', ['Escape']],
    ['main menu -> Teachers (again)', ['2']],
    ['Teachers: type a quantity digit', ['4']],
    ['Teachers: move the highlight', ['ArrowDown', 'ArrowUp']],
    ['ESC: Teachers -> main menu', ['Escape']],
  ],
};

// A screen of the native program after the given input events
// (tests/web/scripted_reference.cpp), as the page's rows of spans.
function nativeRows(program, events) {
  const folder = mkdtempSync(join(tmpdir(), 'bench-floor-'));
  try {
    const input = events.map((event) => `${Buffer.from(event, 'utf8').toString('hex')}\n`).join('');
    const run = spawnSync(options.reference, [program, '01-01-2001', folder], { input });
    if (run.status !== 0) throw new Error(`web_reference failed: ${run.stderr}${run.error ?? ''}`);
    const text = readFileSync(join(folder, 'screen.txt'), 'utf8').split('\n');
    const colours = readFileSync(join(folder, 'colours.txt'), 'utf8').split('\n');
    const escape = (chars) => chars.replace(/&/g, '&amp;').replace(/</g, '&lt;');
    let html = '';
    for (let row = 0; row < 25; row += 1) {
      const chars = [...text[row]];
      let spans = '';
      let start = 0;
      for (let column = 1; column <= 80; column += 1) {
        const pair = colours[row].slice(2 * start, 2 * start + 2);
        if (column < 80 && colours[row].slice(2 * column, 2 * column + 2) === pair) continue;
        spans += `<span class="f${parseInt(pair[0], 16)} b${parseInt(pair[1], 16)}">` +
          `${escape(chars.slice(start, column).join(''))}</span>`;
        start = column;
      }
      html += `<div class="row">${spans}</div>\n`;
    }
    return html;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The floor: fablewick's first screen as static rows in the same style and
// font, and its second (after Space) swapped in on a key, timed as the
// page times its own frames.
function writeFloorPage(folder) {
  writeFileSync(join(folder, 'floor.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Floor</title>
<link rel="preload" href="screen-font.woff2" as="font" type="font/woff2" crossorigin>
<link rel="stylesheet" href="screen-colours.css"><link rel="stylesheet" href="console-page.css">
<script defer src="floor.js"></script></head>
<body><h1>Fablewick</h1><main id="screen-area"><div id="screen" tabindex="0" style="left:20px;top:20px">
${nativeRows('fablewick', [])}</div></main>
<template id="next">${nativeRows('fablewick', ['k  '])}</template></body></html>
`);
  writeFileSync(join(folder, 'floor.js'), `'use strict';
const floor = { firstShownAt: null, keyShownAt: null };
const channel = new MessageChannel();
let then = null;
channel.port1.onmessage = () => then();
const whenPainted = (done) => requestAnimationFrame(() => { then = done; channel.port2.postMessage(0); });
document.fonts.load('16px Screen').then(() => whenPainted(() => { floor.firstShownAt = performance.now(); }));
const rows = document.getElementById('screen');
rows.focus();
rows.addEventListener('keydown', () => {
  rows.replaceChildren(document.getElementById('next').content.cloneNode(true));
  whenPainted(() => { floor.keyShownAt = performance.now(); });
}, { once: true });
`);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 1)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

async function newPage(browser) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  // The moment each key event reached the page, on the page's own clock.
  await page.addInitScript(() => {
    window.addEventListener('keydown', (event) => { window.lastKeyAt = event.timeStamp; },
                            { capture: true });
  });
  return { context, page };
}

// The static server in a process of its own, as a real one would be, so
// that serving never waits for the benchmark's own work.
async function startServer(site) {
  const server = spawn(process.execPath, ['web/serve.mjs', site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  server.stdout.setEncoding('utf8');
  while (!/http:\/\/[\d.:]+\//.test(output)) {
    const [chunk] = await Promise.race([once(server.stdout, 'data'), once(server, 'exit')]);
    if (chunk === undefined || typeof chunk === 'number') throw new Error('the server did not start');
    output += chunk;
  }
  return { server, base: output.match(/http:\/\/[\d.:]+\//)[0] };
}

// Every file a page loads, raw and as gzip -9 would send it; a load of its
// own, since reading the bodies back slows the page down.
async function transferredBy(browser, base, program) {
  const { context, page } = await newPage(browser);
  const files = [];
  page.on('response', async (response) => {
    if (response.status() !== 200) return;
    const body = await response.body().catch(() => null);
    if (body) files.push({ url: response.url(), raw: body.length, gzip: gzipSync(body, { level: 9 }).length });
  });
  await page.goto(`${base}${program}.html`);
  await settle(page);
  await page.waitForLoadState('networkidle');
  await context.close();
  return files;
}

async function startUp(browser, base, program) {
  const { context, page } = await newPage(browser);
  await page.goto(`${base}${program}.html`);
  await settle(page);
  await page.waitForFunction(() => consolePage.stats.firstFrameShownAt !== null);
  const times = await page.evaluate(() => ({
    html: performance.getEntriesByType('navigation')[0].responseEnd,
    scripts: performance.getEntriesByType('navigation')[0].domContentLoadedEventStart,
    handedOver: consolePage.stats.firstFrameAt,
    shown: consolePage.stats.firstFrameShownAt,
  }));
  return { context, page, times };
}

async function keyTimes(page, keys) {
  const times = [];
  for (const key of keys) {
    const framesBefore = await page.evaluate(() => consolePage.stats.frames);
    await page.keyboard.press(key);
    await settle(page);
    await page.waitForFunction((before) => consolePage.stats.frames > before &&
        consolePage.stats.lastFrameShownAt >= consolePage.stats.lastFrameAt, framesBefore);
    times.push(await page.evaluate(() => ({
      handedOver: consolePage.stats.lastFrameAt - window.lastKeyAt,
      shown: consolePage.stats.lastFrameShownAt - window.lastKeyAt,
    })));
  }
  return times;
}

// The floor page: its first screen painted after navigation, and the
// second painted after a key.
async function floorTimes(browser, base) {
  const { context, page } = await newPage(browser);
  await page.goto(`${base}floor.html`);
  await page.waitForFunction(() => floor.firstShownAt !== null);
  const shown = await page.evaluate(() => floor.firstShownAt);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => floor.keyShownAt !== null);
  const key = await page.evaluate(() => floor.keyShownAt - window.lastKeyAt);
  await context.close();
  return { shown, key };
}

// Main-thread time of the renderer over an idle wait, from the DevTools
// protocol's own counters, once the page has had a second to come to rest.
async function idleCpu(page, seconds) {
  await new Promise((done) => setTimeout(done, 1000));
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const read = async () => Object.fromEntries(
    (await session.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]));
  const before = await read();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const after = await read();
  return {
    task: (after.TaskDuration - before.TaskDuration) * 1000,
    script: (after.ScriptDuration - before.ScriptDuration) * 1000,
    layouts: after.LayoutCount - before.LayoutCount,
    styles: after.RecalcStyleCount - before.RecalcStyleCount,
  };
}

// The site and the floor page beside it, in a folder of their own.
const siteWithFloor = mkdtempSync(join(tmpdir(), 'bench-site-'));
cpSync(options.site, siteWithFloor, { recursive: true });
writeFloorPage(siteWithFloor);

const rows = [];
const { server, base } = await startServer(siteWithFloor);
const browser = await launchBrowser();
const version = browser.version();
const env = { browser, base };
const kMaxPageBytes = 300 * 1024;
try {
  // What Chromium itself does for a static page in the same time: the
  // yardstick for "no CPU".
  const still = await newPage(env.browser);
  await still.page.goto(`${env.base}index.html`);
  const baseline = await idleCpu(still.page, options.idle);
  await still.context.close();

  const floorRuns = [];
  for (let run = 0; run < options.runs; run += 1) floorRuns.push(await floorTimes(env.browser, env.base));
  const floor = { shown: median(floorRuns.map((time) => time.shown)), key: median(floorRuns.map((time) => time.key)) };
  rows.push(['floor: navigation to first screen painted', 'static rows', ms(floor.shown),
             `n=${options.runs}; fablewick's first screen as HTML rows, same style and font`, '-', '-']);
  rows.push(['floor: key to next whole screen painted', 'static rows', ms(floor.key),
             `n=${options.runs}; its second screen swapped in on a key`, '-', '-']);

  for (const program of Object.keys(kScripts)) {
    const startUps = [];
    const perFigure = new Map();
    for (let run = 0; run < options.runs; run += 1) {
      const session = await startUp(env.browser, env.base, program);
      startUps.push(session.times);
      for (const [figure, keys] of kScripts[program]) {
        const times = await keyTimes(session.page, keys);
        perFigure.set(figure, [...(perFigure.get(figure) ?? []), ...times]);
      }
      await session.context.close();
    }
    const shown = median(startUps.map((time) => time.shown));
    rows.push([
      'navigation to first screen painted', program,
      `${ms(shown)} (${(shown / floor.shown).toFixed(2)}x the floor)`,
      `n=${options.runs}; HTML in at ${ms(median(startUps.map((time) => time.html)))}, ` +
      `scripts run by ${ms(median(startUps.map((time) => time.scripts)))}, ` +
      `first frame handed to the page at ${ms(median(startUps.map((time) => time.handedOver)))}`,
      '<= 1.5x the floor', shown <= 1.5 * floor.shown ? 'yes' : 'no']);
    for (const [figure, times] of perFigure) {
      const painted = median(times.map((time) => time.shown));
      rows.push([`key to screen painted: ${figure}`, program,
                 `${ms(painted)} (${(painted / floor.key).toFixed(2)}x the floor)`,
                 `n=${times.length}; handed to the page after ${ms(median(times.map((time) => time.handedOver)))}`,
                 '<= 2x the floor', painted <= 2 * floor.key ? 'yes' : 'no']);
    }
    const transferred = await transferredBy(env.browser, env.base, program);
    const raw = transferred.reduce((sum, file) => sum + file.raw, 0);
    const gzip = transferred.reduce((sum, file) => sum + file.gzip, 0);
    const biggest = [...transferred].sort((a, b) => b.raw - a.raw).slice(0, 3)
      .map((file) => `${file.url.split('/').pop()} ${kib(file.raw)}`).join(', ');
    rows.push(['bytes transferred for the page, all files', program,
               `${kib(raw)} raw, ${kib(gzip)} gzip`, `${transferred.length} files; ${biggest}`,
               '<= 300 KiB raw', raw <= kMaxPageBytes ? 'yes' : 'no']);
    const { page, context } = await startUp(env.browser, env.base, program);
    const idle = await idleCpu(page, options.idle);
    rows.push([`idle over ${options.idle} s on the first screen`, program,
               `${ms(idle.script)} script, ${idle.layouts} layouts, ${idle.styles} style passes, ` +
               `${ms(idle.task)} main-thread tasks`,
               `static page: ${ms(baseline.task)} tasks, ${ms(baseline.script)} script`,
               'no script, no layout',
               idle.script === 0 && idle.layouts === 0 && idle.task < baseline.task + 5 ? 'yes' : 'no']);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(siteWithFloor, { recursive: true, force: true });
}

const header = ['figure', 'program', 'measured (median)', 'detail', 'goal', 'met'];
const widths = header.map((title, column) => Math.max(title.length, ...rows.map((row) => row[column].length)));
const line = (cells) => `| ${cells.map((cell, column) => cell.padEnd(widths[column])).join(' | ')} |`;
console.log(line(header));
console.log(`| ${widths.map((width) => '-'.repeat(width)).join(' | ')} |`);
for (const row of rows) console.log(line(row));
console.log(`\nHeadless Chromium ${version}, medians of ${options.runs} page loads, a fresh context each; ` +
            '"painted" is when a message posted from the animation frame that changed the rows (after ' +
            'the font is in) is handled, which is after that frame\'s paint, on every page alike.');
