// fablewick in headless Chromium: the questions, every story paged with
// keys and with the on-screen buttons, printing, and ESC out; each checked
// against what the terminal version shows and prints for the same input.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  clickCell, clickKey, fullScreen, launch, openProgram, press, printedSheets, screenRows, screenText,
  settle, sheetsOf, shutDown, terminalVersion, type,
} from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
let env;
before(async () => { env = await launch(kSite); });
after(async () => { await shutDown(env); });

async function toStoryMenu(page) {
  await press(page, 'Space');
  await type(page, 'mary');
  await press(page, 'Enter');
  await type(page, 'tom');
  await press(page, 'Enter');
  await type(page, 'obgpcs');
}

async function sameAsTerminal(page) {
  const terminal = await terminalVersion(page);
  assert.equal(await fullScreen(page), terminal.screen);
  return terminal;
}

test('the questions lead to the story menu, as in the terminal', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await sameAsTerminal(page);
  await press(page, 'Space');
  assert.match(await screenText(page), /What is your first name\?/);
  await type(page, 'mary');
  await press(page, 'Enter');
  await sameAsTerminal(page);
  await type(page, 'tom');
  await press(page, 'Enter');
  await type(page, 'obgpcs');
  const menu = await screenText(page);
  assert.match(menu, /1 - Mary Meets The Tom Monster/);
  assert.match(menu, /5 - Mary And The Chocolate Candy Factory/);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a click on a story title opens it, one on the key bar turns the page', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  const rows = await screenRows(page);
  const row = rows.findIndex((text) => text.includes('3 - ')) + 1;
  assert.ok(row > 0);
  await clickCell(page, row, rows[row - 1].indexOf('3 - ') + 6);
  assert.match(await screenText(page), /PgDn - Next Page/);
  const bar = (await screenRows(page))[23];
  await clickCell(page, 24, bar.indexOf('PgDn - Next Page') + 3);
  assert.match(await screenText(page), /PgUp - Previous Page/);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('every story pages with the keys and with the on-screen buttons', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  for (const story of ['1', '2', '3', '4', '5']) {
    await type(page, story);
    const firstPage = await screenText(page);
    await press(page, 'PageDown');
    const secondPage = await screenText(page);
    assert.notEqual(secondPage, firstPage, `story ${story}: PgDn turns the page`);
    await press(page, 'PageUp');
    assert.equal(await screenText(page), firstPage, `story ${story}: PgUp turns back`);
    await clickKey(page, 'PageDown');
    assert.equal(await screenText(page), secondPage, `story ${story}: the PgDn button`);
    await clickKey(page, 'PageUp');
    assert.equal(await screenText(page), firstPage, `story ${story}: the PgUp button`);
    await press(page, 'PageDown', 'PageDown');
    await sameAsTerminal(page);
    await clickKey(page, 'Escape');
    assert.match(await screenText(page), /1 - Mary Meets The Tom Monster/, `story ${story}: ESC`);
  }
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('F1 prints the story through the print dialog, laid out as the printout', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  await type(page, '1');
  await press(page, 'PageDown');
  const pageTwo = await screenText(page);
  const ownTitle = await page.title();
  await press(page, 'F1');
  assert.match(await screenText(page), /Press any key when the printer is ready or ESC to cancel\./);
  await press(page, 'Enter');
  await page.waitForFunction(() => window.printCalls === 1);
  assert.equal(await screenText(page), pageTwo, 'back on the page F1 was pressed on');
  // While the dialog is up the page is called after the story (a PDF saved
  // from it is named so); afterwards it has its own title again.
  assert.equal(await page.title(), 'Mary Meets the Tom Monster');
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  assert.equal(await page.title(), ownTitle);

  const sheets = await printedSheets(page);
  const terminal = await sameAsTerminal(page);
  assert.equal(terminal.printouts.length, 1);
  assert.deepEqual(sheets, sheetsOf(terminal.printouts[0]));
  assert.equal(sheets.length, 1);
  assert.equal(sheets[0].split('\n')[0].trim(), 'Mary Meets the Tom Monster');
  for (const line of sheets[0].split('\n')) assert.ok(line.length <= 80, line);

  // The F1 button prints too; ESC at the prompt prints nothing.
  await clickKey(page, 'F1');
  await clickKey(page, 'Escape');
  await clickKey(page, 'F1');
  await clickKey(page, 'Enter');
  await page.waitForFunction(() => window.printCalls === 2);
  assert.deepEqual(await printedSheets(page), sheets);
  assert.equal((await terminalVersion(page)).printouts.length, 2);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a print dialog that cannot open is told under the screen, and the story stays', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  await type(page, '3');
  const story = await screenText(page);
  await page.evaluate(() => { window.print = () => { throw new Error('printing is switched off'); }; });
  await press(page, 'F1', 'Enter');
  await page.waitForFunction(() => document.getElementById('hint').classList.contains('notice'));
  assert.match(await page.textContent('#hint'),
               /The print dialog could not open \(printing is switched off\)\. Try F1 again\./);
  assert.equal(await screenText(page), story);
  // The next key brings the hint back; printing works again once it can.
  await page.evaluate(() => { window.print = () => { window.printCalls += 1; }; });
  await press(page, 'F1', 'Enter');
  await page.waitForFunction(() => window.printCalls === 1);
  assert.doesNotMatch(await page.textContent('#hint'), /could not/);
  assert.equal(await screenText(page), story);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the print view shows each sheet on paper, 80 columns at 12 characters per inch', async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  await type(page, '5');
  await press(page, 'F1', 'Enter');
  await page.waitForFunction(() => window.printCalls === 1);
  await page.emulateMedia({ media: 'print' });
  const layout = await page.$$eval('#print-view .print-page', (sheets) => sheets.map((sheet) => {
    const style = getComputedStyle(sheet);
    const probe = document.createElement('span');
    probe.textContent = 'x'.repeat(80);
    sheet.append(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    // A line of 80 characters as the layout makes it stays one line.
    const line = document.createElement('div');
    line.className = 'print-line';
    line.textContent = 'x'.repeat(80);
    sheet.append(line);
    const lineHeight = line.getBoundingClientRect().height;
    line.remove();
    const lines = [...sheet.querySelectorAll('.print-line')];
    return {
      breakAfter: style.breakAfter, width, lineHeight,
      lineWhiteSpace: [...new Set(lines.map((element) => getComputedStyle(element).whiteSpace))],
    };
  }));
  const screenShown = await page.$eval('#screen', (element) => getComputedStyle(element).display);
  await page.emulateMedia({ media: 'screen' });
  assert.equal(screenShown, 'none', 'only the print view is printed');
  assert.ok(layout.length >= 1);
  for (const sheet of layout.slice(0, -1)) assert.equal(sheet.breakAfter, 'page');
  assert.equal(layout[layout.length - 1].breakAfter, 'auto');
  // 80 characters at 12 per inch are 6 2/3 inches: 640 CSS pixels. Each
  // line keeps its blanks, and one of 80 characters is one line of 12
  // points (16 pixels); a longer one would go on under itself.
  for (const sheet of layout) {
    assert.deepEqual(sheet.lineWhiteSpace, ['pre-wrap']);
    assert.ok(Math.abs(sheet.width - 640) < 8, `80 columns are ${sheet.width}px wide`);
    assert.equal(sheet.lineHeight, 16);
  }
  await context.close();
});

test('ESC goes back from a story to the menu, to the questions, and ends the program', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  await type(page, '2');
  await press(page, 'Escape');
  assert.match(await screenText(page), /2 - /);
  await press(page, 'Escape');
  assert.match(await screenText(page), /What is your first name\?/);
  await sameAsTerminal(page);
  await press(page, 'Escape');
  await page.waitForFunction(() => consolePage.stats.ended);
  assert.match(await page.textContent('#hint'), /fablewick has ended\. Start again/);
  assert.equal((await screenRows(page)).join('').trim(), '');
  assert.deepEqual(problems, []);
  await context.close();
});

test("the function keys are the program's while the screen has focus", async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'fablewick');
  await page.evaluate(() => {
    window.keptFromBrowser = {};
    // Seen first, read once every handler has had the event.
    window.addEventListener('keydown', (event) => {
      setTimeout(() => { window.keptFromBrowser[event.key] = event.defaultPrevented; }, 0);
    }, { capture: true });
  });
  for (const key of ['F1', 'F2', 'F3', 'F5', 'F10']) await page.keyboard.press(key);
  await settle(page);
  await page.waitForFunction(() => Object.keys(window.keptFromBrowser).length === 5);
  assert.deepEqual(await page.evaluate(() => window.keptFromBrowser),
                   { F1: true, F2: true, F3: true, F5: true, F10: true });
  await context.close();
});

test('the screen fills the window and follows its size', async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'fablewick');
  const measure = () => page.evaluate(() => {
    const area = document.getElementById('screen').getBoundingClientRect();
    const shown = document.querySelector('.xterm-screen').getBoundingClientRect();
    return { area, shown, fontSize: consolePage.terminal.options.fontSize };
  });
  const fits = ({ area, shown }) => shown.width <= area.width + 1 && shown.height <= area.height + 1 &&
      (shown.width > area.width * 0.9 || shown.height > area.height * 0.9);
  const large = await measure();
  assert.ok(fits(large), JSON.stringify(large));
  await page.setViewportSize({ width: 640, height: 420 });
  await page.waitForFunction((before) => consolePage.terminal.options.fontSize < before, large.fontSize);
  // The fit takes a second pass on the next animation frame.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const small = await measure();
  assert.ok(fits(small), JSON.stringify(small));
  await sameAsTerminal(page);
  await context.close();
});
