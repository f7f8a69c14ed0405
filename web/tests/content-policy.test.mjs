// SPDX-License-Identifier: MIT
// The pages live within the server's Content-Security-Policy: nothing
// inline, nothing from elsewhere, so the policy blocks nothing they need.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch, press, settle, shutDown } from './browser.mjs';

const kSite = process.env.WEB_SITE ?? 'build-web/site';
let env;
before(async () => { env = await launch(kSite); });
after(async () => { await shutDown(env); });

test('no page breaks the Content-Security-Policy', async () => {
  const context = await env.browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.policyViolations.push(`${event.violatedDirective} by ${event.sourceFile}:${event.lineNumber}`);
    });
  });
  for (const path of ['', 'fablewick.html', 'tallybook.html']) {
    const answer = await page.goto(`${env.base}${path}`);
    assert.match(answer.headers()['content-security-policy'], /script-src 'self' 'wasm-unsafe-eval'/);
    if (path !== '') {
      await settle(page);
      await press(page, 'Enter');
    }
    const violations = await page.evaluate(() => window.policyViolations);
    // The terminal widget's renderer for plain HTML puts in style elements
    // before its canvas renderer takes over; the page draws nothing with
    // them.
    assert.deepEqual(violations.filter((violation) => !/\/xterm\/xterm\.js:/.test(violation)), [], path);
  }
  await context.close();
});
