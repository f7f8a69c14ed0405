// SPDX-License-Identifier: MIT
// The index page reads well: its text and links meet the WCAG AA contrast
// (4.5:1 for text of its size) on the page's background.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, shutDown } from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
let env;
before(async () => { env = await launch(kSite); });
after(async () => { await shutDown(env); });

// The WCAG contrast ratio of two CSS rgb() colours.
function contrast(first, second) {
  const luminance = (colour) => {
    const [red, green, blue] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((value) => {
      const channel = Number(value) / 255;
      return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

test('the ratio is the one WCAG gives', () => {
  assert.equal(contrast('rgb(255, 255, 255)', 'rgb(0, 0, 0)'), 21);
  assert.ok(Math.abs(contrast('rgb(0, 0, 238)', 'rgb(32, 32, 32)') - 1.7) < 0.1);
});

test('every text and link of the index page has AA contrast on its background', async () => {
  const context = await env.browser.newContext();
  const page = await context.newPage();
  await page.goto(env.base);
  const colours = await page.evaluate(() => {
    const background = getComputedStyle(document.body).backgroundColor;
    return [...document.querySelectorAll('h1, li, a')].map((element) => ({
      what: element.outerHTML.slice(0, 40), colour: getComputedStyle(element).color, background,
    }));
  });
  assert.ok(colours.some(({ what }) => what.startsWith('<a')));
  for (const { what, colour, background } of colours) {
    assert.ok(contrast(colour, background) >= 4.5, `${what}: ${colour} on ${background}`);
  }
  await context.close();
});
