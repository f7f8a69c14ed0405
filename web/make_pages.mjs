// SPDX-License-Identifier: MIT
// Writes each program's page from the one template: what differs between
// the pages (title, heading, hint, data to preload, on-screen keys) is data
// in programs.json.
//   node web/make_pages.mjs TEMPLATE PROGRAMS_JSON OUTPUT_FOLDER
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [templateFile, programsFile, output] = process.argv.slice(2);
if (!templateFile || !programsFile || !output) {
  console.error('usage: node web/make_pages.mjs TEMPLATE PROGRAMS_JSON OUTPUT_FOLDER');
  process.exit(2);
}
const template = readFileSync(templateFile, 'utf8');
const programs = JSON.parse(readFileSync(programsFile, 'utf8'));

function keyButton({ key, label, name }) {
  const named = name ? ` aria-label="${name}"` : '';
  return `<button type="button" data-key="${key}"${named}>${label}</button>\n`;
}

function keysOf(page) {
  let keys = page.readAloud ? '<button type="button" id="read-aloud" hidden>Read aloud</button>\n' : '';
  keys += page.keys.map(keyButton).join('');
  // Digits for touch screens, where a phone's keyboard is awkward to bring up.
  if (page.digits) {
    const digits = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'];
    keys += '<span class="digits">\n';
    keys += digits.map((digit) => keyButton({ key: digit, label: digit })).join('');
    keys += '</span>\n';
  }
  return keys;
}

for (const [program, page] of Object.entries(programs)) {
  const fields = {
    program,
    title: page.title,
    heading: page.heading,
    hint: page.hint,
    preloads: page.data.map((file) => `<link rel="preload" href="${file}" as="fetch" crossorigin>\n`).join(''),
    keys: keysOf(page),
  };
  const html = template
    // The template's own note on how it is filled is no part of the pages.
    .replace(/<!-- The page of one program;[\s\S]*?-->\n/, '')
    .replace(/\{\{(\w+)\}\}/g, (whole, field) => {
      if (!(field in fields)) throw new Error(`${templateFile}: no value for ${whole}`);
      return fields[field];
    });
  writeFileSync(join(output, `${program}.html`), html);
}
