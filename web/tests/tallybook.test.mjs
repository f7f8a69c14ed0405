// SPDX-License-Identifier: MIT
// tallybook in headless Chromium: quantities and the running total, a
// description, and the order form saved (a download) and printed (the
// print dialog); each checked against what the terminal version shows,
// saves and prints for the same input.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import {
  cellCentre, clickKey, fullScreen, kPhone, launch, openProgram, press, printedSheets, screenRows, screenText,
  settle, sheetsOf, shutDown, terminalVersion, type,
} from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
const kCatdb = process.env.WEB_CATDB ?? 'build/catdb.dat';
let env;
before(async () => { env = await launch(kSite); });
after(async () => { await shutDown(env); });

async function sameAsTerminal(page) {
  const terminal = await terminalVersion(page, kCatdb);
  const shown = await fullScreen(page);
  assert.equal(shown.text, terminal.screen, 'every character');
  assert.equal(shown.colours, terminal.colours, 'every colour');
  return terminal;
}

async function totalSoFar(page) {
  const rows = await screenRows(page);
  const match = rows[24].match(/Total so far \$\s*([\d,.]+)/);
  assert.ok(match, rows[24]);
  return match[1];
}

// Two products on the teachers' screen and one on the students'.
async function order(page) {
  await type(page, '2');
  await type(page, '1');
  await press(page, 'ArrowDown', 'ArrowDown');
  await type(page, '3');
  await press(page, 'Escape');
  await type(page, '3');
  await clickKey(page, 'ArrowDown');
  await type(page, '2');
  await press(page, 'Escape');
}

test('quantities typed on a category screen keep the total, as in the terminal', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  assert.equal(await totalSoFar(page), '0.00');
  await sameAsTerminal(page);
  await type(page, '2');
  await type(page, '1');
  const oneCopy = await totalSoFar(page);
  assert.notEqual(oneCopy, '0.00');
  await press(page, 'ArrowDown');
  await type(page, '2');
  assert.notEqual(await totalSoFar(page), oneCopy);
  await sameAsTerminal(page);
  await press(page, 'ArrowUp', 'Backspace');
  await sameAsTerminal(page);
  await press(page, 'Escape');
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('F2 shows the highlighted product\'s description from catdb.dat, ESC goes back', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  await type(page, '2');
  await press(page, 'ArrowDown');
  const category = await screenText(page);
  await press(page, 'F2');
  const description = await screenText(page);
  assert.notEqual(description, category);
  await sameAsTerminal(page);
  await clickKey(page, 'Escape');
  assert.equal(await screenText(page), category);
  await clickKey(page, 'F2');
  assert.equal(await screenText(page), description, 'the F2 button');
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('"Save to disk" downloads exactly the terminal version\'s order.txt', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  await order(page);
  await type(page, '5');
  await type(page, 'Ann Reader\r12 Oak Lane\rElmira, NY 14901\r');
  const download = page.waitForEvent('download');
  await type(page, 's');
  const saved = await download;
  assert.equal(saved.suggestedFilename(), 'order.txt');
  const bytes = readFileSync(await saved.path());
  const terminal = await sameAsTerminal(page);
  assert.ok(terminal.files['order.txt'], 'the terminal version saved order.txt');
  assert.ok(bytes.equals(terminal.files['order.txt']), 'the same bytes');
  const text = bytes.toString('utf8');
  assert.match(text, /Order Form/);
  assert.match(text, /\r\nAnn Reader\r\n12 Oak Lane\r\nElmira, NY 14901\r\n/);
  assert.ok(text.endsWith('\f'));

  // The order stays: it can be saved again, and is still on the screens.
  const again = page.waitForEvent('download');
  await type(page, '5\r\r\rs');
  assert.ok(readFileSync(await (await again).path()).length > 0);
  assert.notEqual(await totalSoFar(page), '0.00');
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('an address typed through the hidden input keeps its accents and drops what code page 437 lacks', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  await order(page);
  await type(page, '5');
  // As a phone's keyboard or an input method types: text, no key events.
  // The euro sign is not in code page 437, so the program never sees it.
  await page.focus('#typing');
  await page.keyboard.insertText('Zo\u00eb Le\u20acf\u00e8vre');
  await settle(page);
  assert.match(await screenText(page), /Zo\u00eb Lef\u00e8vre/);
  await press(page, 'Enter');
  await type(page, '12 Oak Lane\rElmira, NY 14901\r');
  const download = page.waitForEvent('download');
  await type(page, 's');
  const bytes = readFileSync(await (await download).path());
  const terminal = await sameAsTerminal(page);
  assert.ok(bytes.equals(terminal.files['order.txt']), 'the same bytes as the native run');
  assert.match(bytes.toString('utf8'), /\r\nZo\u00eb Lef\u00e8vre\r\n/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a wheel step on a category screen moves the highlight, as in the terminal', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  await type(page, '2');
  // The highlight is a colour: the text stays.
  const first = await fullScreen(page);
  const { x, y } = await cellCentre(page, 12, 40);
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, 100);
  await settle(page);
  const moved = await fullScreen(page);
  assert.equal(moved.text, first.text);
  assert.notEqual(moved.colours, first.colours);
  await sameAsTerminal(page);
  await page.mouse.wheel(0, -100);
  await settle(page);
  assert.deepEqual(await fullScreen(page), first);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('printing the order form opens the print dialog on the terminal version\'s printout', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  await order(page);
  await type(page, '5');
  await type(page, 'Ann Reader\r12 Oak Lane\rElmira, NY 14901\r');
  await type(page, 'p');
  assert.match(await screenText(page), /Hit any key when the printer is ready/);
  await press(page, 'Enter');
  await page.waitForFunction(() => window.printCalls === 1);
  const sheets = await printedSheets(page);
  const terminal = await sameAsTerminal(page);
  assert.equal(terminal.printouts.length, 1);
  assert.deepEqual(sheets, sheetsOf(terminal.printouts[0]));
  assert.match(sheets[0], /THANK YOU FOR YOUR ORDER!/);
  assert.notEqual(await totalSoFar(page), '0.00', 'the order is kept');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a download the browser refuses leaves the order as it was', async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'tallybook');
  await order(page);
  const total = await totalSoFar(page);
  // The page's link cannot be clicked: the download fails on the page.
  await page.evaluate(() => {
    HTMLAnchorElement.prototype.click = () => { throw new Error('downloads are blocked'); };
  });
  await type(page, '5\r\r\rs');
  assert.match(await page.textContent('#hint'), /order\.txt could not be downloaded \(downloads are blocked\)\. The order is still here/);
  assert.equal(await totalSoFar(page), total);
  await sameAsTerminal(page);
  await context.close();
});

test('leaving the page asks first while an order is in progress', async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'tallybook');
  const asked = [];
  page.on('dialog', async (dialog) => {
    asked.push(dialog.type());
    await dialog.dismiss();
  });
  await type(page, '2');
  await type(page, '1');
  // Staying on the page (the dialog dismissed) keeps the program as it was.
  const question = page.waitForEvent('dialog');
  await page.close({ runBeforeUnload: true });
  await question;
  assert.deepEqual(asked, ['beforeunload']);
  assert.equal(await totalSoFar(page), '25.00');
  await sameAsTerminal(page);

  // With the quantity taken back there is nothing to lose: no question.
  await press(page, 'Backspace');
  assert.equal(await totalSoFar(page), '0.00');
  const closed = new Promise((done) => page.once('close', done));
  await page.close({ runBeforeUnload: true });
  await closed;
  assert.deepEqual(asked, ['beforeunload']);
  await context.close();
});

test('ESC on the main menu ends the program', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook');
  await type(page, '2');
  await press(page, 'Escape', 'Escape');
  await page.waitForFunction(() => consolePage.stats.ended);
  assert.match(await page.textContent('#hint'), /tallybook has ended\. Start again/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a phone: the screen fills the width held sideways, taps on the keys and on the screen act', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook', kPhone);
  const width = () => page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  assert.ok(await width() >= 0.95 * 844, `${await width()} px of 844`);
  assert.ok(!(await page.isVisible('#turn')));
  // The keys this program uses, each large enough to tap.
  const keys = await page.$$eval('#keys button', (buttons) => buttons.filter((button) => button.offsetParent)
    .map((button) => ({ label: button.textContent, ...button.getBoundingClientRect().toJSON() })));
  assert.deepEqual(keys.map((key) => key.label),
                   ['Keyboard', 'ESC', 'F2', '\u2190', '\u2191', '\u2193', '\u2192', 'Enter', 'Backspace',
                    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0']);
  for (const key of keys) assert.ok(key.width >= 44 && key.height >= 44, JSON.stringify(key));
  await page.tap('#keys button[data-key="2"]');
  await settle(page);
  assert.match(await screenText(page), /Programs for Teachers/);
  await page.tap('#keys button[data-key="ArrowDown"]');
  await page.tap('#keys button[data-key="3"]');
  await settle(page);
  // A tap on a key bar item of the screen acts as a click.
  const bar = (await screenRows(page))[24];
  const { x, y } = await cellCentre(page, 25, bar.indexOf('ESC - exit') + 3);
  await page.touchscreen.tap(x, y);
  await settle(page);
  assert.match(await screenText(page), /1 - Programs for Schools/);
  await sameAsTerminal(page);
  // Held upright, the screen still fills the width and a line suggests turning.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.ok(await width() >= 0.95 * 390, `${await width()} px of 390`);
  assert.ok(await page.isVisible('#turn'));
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a phone: the Keyboard key brings up the keyboard, and a name typed on it arrives', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'tallybook', kPhone);
  for (const key of ['2', '1', 'Escape', '5']) {
    await page.tap(`#keys button[data-key="${key}"]`);
    await settle(page);
  }
  await page.tap('#keyboard');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  await page.keyboard.insertText('Ann Reader');
  await settle(page);
  assert.match(await screenText(page), /Ann Reader/);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});
