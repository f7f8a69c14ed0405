// SPDX-License-Identifier: MIT
// fablewick in headless Chromium: the questions, every story paged with
// keys and with the on-screen buttons, printing, and ESC out; each checked
// against what the terminal version shows and prints for the same input.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  cellCentre, clickCell, clickKey, fullScreen, launch, openProgram, press, printedSheets, screenRows, screenText,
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
  const shown = await fullScreen(page);
  assert.equal(shown.text, terminal.screen, 'every character');
  assert.equal(shown.colours, terminal.colours, 'every colour');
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
  const screenShown = await page.$eval('#screen-area', (element) => getComputedStyle(element).display);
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

test('the screen takes the largest whole multiple of its 8x16 cell that fits, a fraction below one', async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'fablewick');
  const measure = () => page.evaluate(() => {
    const area = document.getElementById('screen-area').getBoundingClientRect();
    const shown = document.getElementById('screen').getBoundingClientRect();
    return { area, shown, ratio: window.devicePixelRatio };
  });
  // [window, the cell's height in CSS pixels]
  const sizes = [[{ width: 1000, height: 700 }, 16], [{ width: 1800, height: 1100 }, 32],
                 [{ width: 2600, height: 1500 }, 48], [{ width: 500, height: 400 }, null]];
  for (const [window, cell] of sizes) {
    await page.setViewportSize(window);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const { area, shown, ratio } = await measure();
    const where = JSON.stringify({ window, area, shown });
    assert.ok(shown.left >= area.left && shown.right <= area.right + 0.01, where);
    assert.ok(shown.top >= area.top && shown.bottom <= area.bottom + 0.01, where);
    assert.ok(Math.abs(shown.width - shown.height * 1.6) < 0.1, `80x25 cells of 8x16: ${where}`);
    if (cell !== null) {
      assert.equal(shown.height, 25 * cell, where);
      // On whole device pixels, so each font pixel is whole pixels.
      assert.equal(Math.round(shown.left * ratio), shown.left * ratio, where);
      assert.equal(Math.round(shown.top * ratio), shown.top * ratio, where);
    } else {
      // Smaller than one pixel per font pixel: cells of whole device pixels,
      // an even number high, as large as fit.
      const cell = (shown.height / 25) * ratio;
      assert.equal(cell % 2, 0, where);
      assert.ok(cell < 16, where);
      const larger = (cell + 2) / ratio;
      assert.ok(larger * 25 > area.height || larger * 40 > area.width, where);
    }
  }
  await sameAsTerminal(page);
  await context.close();
});

test('text through the hidden input (a phone keyboard, an input method) types the name', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await press(page, 'Space');
  // insertText gives the text box its text with no key events, as a phone's
  // keyboard and an input method do.
  await page.focus('#typing');
  await page.keyboard.insertText('Mary');
  await settle(page);
  assert.match(await screenText(page), /What is your first name\? Mary/);
  assert.equal(await page.inputValue('#typing'), '', 'the text is taken at once');
  await press(page, 'Enter');
  assert.match(await screenText(page), /friend/i);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Shift+F1 is a key of its own, which the story pages ignore, as in the terminal', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  await type(page, '2');
  const story = await screenText(page);
  await press(page, 'Shift+F1');
  assert.equal(await screenText(page), story);
  await sameAsTerminal(page);
  await press(page, 'F1');
  assert.match(await screenText(page), /Press any key when the printer is ready/);
  await press(page, 'Escape');
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a wheel step over a story turns its page, as in the terminal', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await toStoryMenu(page);
  await type(page, '4');
  const firstPage = await screenText(page);
  const { x, y } = await cellCentre(page, 10, 40);
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, 100);
  await settle(page);
  assert.match(await screenText(page), /PgUp - Previous Page/);
  await sameAsTerminal(page);
  await page.mouse.wheel(0, -100);
  await settle(page);
  assert.equal(await screenText(page), firstPage);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the keyboard alone: Tab leaves the screen for the keys and comes back', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  assert.equal(await focused(), 'typing');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'keyboard', 'the first of the page\'s keys');
  // The screen says keys do not reach it, once the focus has settled.
  await page.locator('#away').waitFor({ state: 'visible', timeout: 5000 });
  assert.equal(await page.textContent('#away'), 'Click here to type');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'typing');
  await page.locator('#away').waitFor({ state: 'hidden', timeout: 5000 });
  await press(page, 'Space');
  assert.match(await screenText(page), /What is your first name\?/);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a click off the screen is told on it, and a click on it gives the keys back', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await page.click('h1');
  // The note follows the focus once the page has settled where it went.
  await page.locator('#away').waitFor({ state: 'visible', timeout: 5000 });
  await page.keyboard.press('Space');
  await settle(page);
  assert.match(await screenText(page), /Press any key to begin/, 'the key did not reach the program');
  await page.click('#away');
  await page.locator('#away').waitFor({ state: 'hidden', timeout: 5000 });
  await press(page, 'Space');
  assert.match(await screenText(page), /What is your first name\?/);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('after the program ends, Enter on "Start again" starts it again', async () => {
  const { page, context } = await openProgram(env.browser, env.base, 'fablewick');
  await press(page, 'Space', 'Escape');
  await page.waitForFunction(() => consolePage.stats.ended);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Start again');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await settle(page);
  assert.match(await screenText(page), /Press any key to begin/);
  await context.close();
});

test('screen readers find the screen as text in a labelled region and hear what a key changed', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  const region = page.getByRole('region', { name: 'Fablewick screen' });
  assert.match(await region.ariaSnapshot(), /Press any key to begin/);
  assert.equal(await page.getAttribute('#spoken', 'aria-live'), 'polite');
  await press(page, 'Space');
  await page.waitForFunction(() => document.getElementById('spoken').textContent.includes('What is your first name?'));
  assert.match(await region.ariaSnapshot(), /What is your first name\?/);
  // A whole new screen is said in at most 20 rows.
  assert.ok((await page.textContent('#spoken')).split('\n').length <= 20);

  // Switched off, nothing more is said, and the page remembers it.
  await page.uncheck('#announce');
  await page.click('#away');
  const before = await page.textContent('#spoken');
  await type(page, 'mary');
  await page.waitForTimeout(400);
  assert.equal(await page.textContent('#spoken'), before);
  await sameAsTerminal(page);
  await page.reload();
  await settle(page);
  assert.equal(await page.isChecked('#announce'), false);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Read aloud speaks a story page in whole sentences with the child\'s name, and stops when the page turns', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  await page.evaluate(() => {
    window.heard = [];
    speechSynthesis.speak = (utterance) => window.heard.push(utterance.text);
    speechSynthesis.cancel = () => window.heard.push('(stopped)');
  });
  assert.ok(!(await page.isVisible('#read-aloud')), 'no key where there is nothing to read');
  await toStoryMenu(page);
  assert.ok(!(await page.isVisible('#read-aloud')));
  await type(page, '1');
  assert.ok(await page.isVisible('#read-aloud'));
  await page.evaluate(() => { window.heard = []; });
  await page.click('#read-aloud');
  const [text] = await page.evaluate(() => window.heard.filter((said) => said !== '(stopped)'));
  const paragraphs = text.split('\n');
  assert.equal(paragraphs[0], 'Mary Meets the Tom Monster');
  assert.equal(paragraphs[1], 'One day, walking home from school, Mary came across a nest of huge orange ' +
    'eggs.  Bending close to look at them, Mary did not see the gigantic banana monster reaching down ' +
    'with its sharp claws.  Sensing danger, Mary spun away just before being grabbed.');
  assert.ok(!text.includes('ESC - Menu'), 'the key bar is not read');
  await press(page, 'PageDown');
  assert.equal((await page.evaluate(() => window.heard)).at(-1), '(stopped)');
  await press(page, 'Escape');
  assert.ok(!(await page.isVisible('#read-aloud')));
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the screen is text that can be selected and copied, and keys still reach the program after', async () => {
  const { page, problems, context } = await openProgram(env.browser, env.base, 'fablewick');
  const rows = await screenRows(page);
  const row = rows.findIndex((text) => text.includes('Press any key to begin')) + 1;
  const start = rows[row - 1].indexOf('Press');
  const from = await cellCentre(page, row, start + 1);
  const to = await cellCentre(page, row, start + 'Press any key'.length);
  await page.mouse.move(from.x - 3, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x + 3, to.y, { steps: 5 });
  await page.mouse.up();
  await settle(page);
  assert.equal(await page.evaluate(() => String(window.getSelection())), 'Press any key');
  await press(page, 'Space');
  assert.match(await screenText(page), /What is your first name\?/);
  await sameAsTerminal(page);
  assert.deepEqual(problems, []);
  await context.close();
});
