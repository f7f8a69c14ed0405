// SPDX-License-Identifier: MIT
// The print view as paper: order forms from tallybook printed to PDF under
// print media on A4 and on Letter, and read back with pdftotext -bbox. A
// ship-to line past 80 columns goes on under itself at the same size; a
// long order keeps its totals on one sheet; every word lies at least half
// an inch inside every edge of every sheet.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch, openProgram, press, shutDown, type } from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
let env;
let scratch;
before(async () => {
  env = await launch(kSite);
  scratch = mkdtempSync(join(tmpdir(), 'print-view-'));
});
after(async () => {
  await shutDown(env);
  rmSync(scratch, { recursive: true, force: true });
});

const kPapers = [
  { format: 'A4', width: 595, height: 842 },
  { format: 'Letter', width: 612, height: 792 },
];
const kHalfInch = 36;
// pdftotext boxes a word by its font's whole ascent and descent, which
// reach a little past the 12-point line they sit on: a first line set
// exactly at the half inch has a box that starts 0.3 points above it.
const kFontBoxOverhang = 0.5;

// The words of a PDF, page by page, each with its box in points from the
// page's top left corner.
function pdfPages(pdf) {
  const file = join(scratch, 'sheet.pdf');
  writeFileSync(file, pdf);
  const result = spawnSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' });
  assert.equal(result.status, 0, `pdftotext (poppler-utils) could not read the PDF: ${result.stderr}`);
  const number = (tag, name) => Number(tag.match(new RegExp(`${name}="([-0-9.]+)"`))[1]);
  const pages = [];
  for (const [, tag, body] of result.stdout.matchAll(/<page ([^>]*)>([\s\S]*?)<\/page>/g)) {
    const words = [...body.matchAll(/<word ([^>]*)>([^<]*)<\/word>/g)].map(([, box, text]) => ({
      text: text.replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"'),
      xMin: number(box, 'xMin'), yMin: number(box, 'yMin'),
      xMax: number(box, 'xMax'), yMax: number(box, 'yMax'),
    }));
    pages.push({ width: number(tag, 'width'), height: number(tag, 'height'), words });
  }
  return pages;
}

async function printToPdf(page, paper) {
  return pdfPages(await page.pdf({ format: paper.format }));
}

function pageText(sheet) {
  return sheet.words.map((word) => word.text).join(' ');
}

// Every word half an inch or more inside every edge, on a page of the size
// asked for.
function assertInsideMargins(pages, paper) {
  for (const [index, sheet] of pages.entries()) {
    // Chromium rounds the paper to whole pixels: a point either way.
    assert.ok(Math.abs(sheet.width - paper.width) <= 1, `page ${index + 1} is ${sheet.width} wide`);
    assert.ok(Math.abs(sheet.height - paper.height) <= 1, `page ${index + 1} is ${sheet.height} high`);
    for (const word of sheet.words) {
      const where = `"${word.text}" on page ${index + 1} of ${paper.format}`;
      assert.ok(word.xMin >= kHalfInch, `${where} starts in the left margin`);
      assert.ok(word.yMin >= kHalfInch - kFontBoxOverhang, `${where} starts in the top margin`);
      assert.ok(word.xMax <= sheet.width - kHalfInch, `${where} runs into the right margin`);
      assert.ok(word.yMax <= sheet.height - kHalfInch + kFontBoxOverhang,
        `${where} runs into the bottom margin`);
    }
  }
}

// The height of a line's type: the tallest word box among the page's words.
function typeHeight(pages) {
  return Math.max(...pages.flatMap((sheet) => sheet.words.map((word) => word.yMax - word.yMin)));
}

// The order form's rule of 76 dashes, wide as 76 characters at 12 to the
// inch are: 456 points.
function ruleWidth(pages) {
  const rule = pages.flatMap((sheet) => sheet.words).find((word) => /^-{76}$/.test(word.text));
  assert.ok(rule, 'the order form has its rule');
  return rule.xMax - rule.xMin;
}

// Goes through the ship-to screen and prints; the page's print view then
// holds the form.
async function printOrderForm(page, shipTo) {
  await type(page, '5');
  await type(page, `${shipTo.join('\r')}\r`);
  await type(page, 'p');
  await press(page, 'Enter');
  await page.waitForFunction(() => window.printCalls === 1);
}

// One copy of each product on a category screen from its first, stepping
// right `count` times.
async function orderEach(page, category, count) {
  await type(page, category);
  for (let i = 0; i < count; i += 1) {
    await type(page, '1');
    await press(page, 'ArrowRight');
  }
  await press(page, 'Escape');
}

test('a ship-to line past 80 columns goes on under itself at the same size', async () => {
  const street = `${'12 Long Meadow Boulevard Extension '.repeat(4).slice(0, 124)} Xyzzy`;
  assert.equal(street.length, 130);
  const forms = {};
  for (const [name, line] of [['short', '12 Oak Lane'], ['long', street]]) {
    const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
    await orderEach(page, '2', 1);
    await printOrderForm(page, ['Ann Reader', line, 'Elmira, NY 14901']);
    assert.equal(await page.title(), 'Order form for Ann Reader');
    forms[name] = {};
    for (const paper of kPapers) forms[name][paper.format] = await printToPdf(page, paper);
    assert.deepEqual(problems, []);
    await context.close();
  }
  for (const paper of kPapers) {
    const short = forms.short[paper.format];
    const long = forms.long[paper.format];
    assertInsideMargins(long, paper);
    // All of the line, its last word included, in order.
    const text = long.map(pageText).join(' ');
    assert.ok(text.includes(street.replace(/\s+/g, ' ')), `${paper.format}: the whole street is on the sheet`);
    // The line went on under itself: its last word sits below its first.
    const words = long[0].words;
    const first = words.find((word) => word.text === '12' && word.yMin > words.find((w) => w.text === 'Ann').yMin);
    const last = words.find((word) => word.text === 'Xyzzy');
    assert.ok(last.yMin > first.yMax, `${paper.format}: the line is not one line`);
    assert.ok(last.xMin > first.xMin, `${paper.format}: the line goes on indented`);
    // The same size of type as a short form's, at 12 characters per inch.
    assert.ok(Math.abs(typeHeight(long) - typeHeight(short)) < 0.5,
      `${paper.format}: type ${typeHeight(long)} high against ${typeHeight(short)}`);
    assert.ok(Math.abs(ruleWidth(long) - ruleWidth(short)) < 0.5, `${paper.format}: the rule's width changed`);
    assert.ok(Math.abs(ruleWidth(long) - 456) < 6, `${paper.format}: the rule is ${ruleWidth(long)} points wide`);
    assert.equal(long.length, 1, `${paper.format}: a short order fits one sheet`);
  }
});

test('a 46-product order keeps its totals together on one sheet', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  // 7 programs for schools, 36 for teachers and the first 3 for students.
  await orderEach(page, '1', 7);
  await orderEach(page, '2', 36);
  await orderEach(page, '3', 3);
  await printOrderForm(page, ['Ann Reader', '12 Oak Lane', 'Elmira, NY 14901']);
  const lines = await page.$eval('#print-view .print-page', (sheet) => sheet.textContent.split('\n'));
  const products = lines.filter((line) => /\d+\.\d\d\s*$/.test(line) && !/Sub-total|Credit|Total due/.test(line));
  assert.equal(products.length, 46);
  for (const paper of kPapers) {
    const pages = await printToPdf(page, paper);
    assert.ok(pages.length >= 2, `${paper.format}: the form runs onto a second sheet`);
    assertInsideMargins(pages, paper);
    const withTotals = pages.filter((sheet) => pageText(sheet).includes('Sub-total'));
    assert.equal(withTotals.length, 1, `${paper.format}: one sheet has the sub-total`);
    const sheet = pageText(withTotals[0]);
    for (const part of ['Credit', 'Total due', 'THANK YOU FOR YOUR ORDER!', 'please E-mail to:']) {
      assert.ok(sheet.includes(part), `${paper.format}: "${part}" is on the sheet with the sub-total`);
    }
    // The rule above the amounts goes with them.
    const subTotal = withTotals[0].words.find((word) => word.text === 'Sub-total');
    const rule = withTotals[0].words.find((word) => /^-{76}$/.test(word.text) && word.yMax <= subTotal.yMin);
    assert.ok(rule, `${paper.format}: the rule above the sub-total is on its sheet`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});
