// SPDX-License-Identifier: MIT
// Writes the site's service worker: the template with this build's version
// and list of files filled in.
//   node web/make_service_worker.mjs TEMPLATE OUTPUT SITE_FOLDER FILE...
// FILEs are paths inside SITE_FOLDER; the version is a hash of their names
// and contents, so any change to any of them makes a new worker, and a
// build that changes nothing keeps the old one.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [template, output, site, ...files] = process.argv.slice(2);
if (!template || !output || !site || files.length === 0) {
  console.error('usage: node web/make_service_worker.mjs TEMPLATE OUTPUT SITE_FOLDER FILE...');
  process.exit(2);
}

const hash = createHash('sha256');
for (const file of [...files].sort()) {
  hash.update(`${file}\0`);
  hash.update(readFileSync(join(site, file)));
}
const version = hash.digest('hex').slice(0, 16);
// './' is the index page under the folder's own address.
const cached = ['./', ...files];

// The marker stays, so that a built worker can serve as a template too.
function replaceLine(text, marker, line) {
  const pattern = new RegExp(`^.*// ${marker}$`, 'm');
  if (!pattern.test(text)) throw new Error(`${template} has no line marked "// ${marker}"`);
  return text.replace(pattern, () => `${line} // ${marker}`);
}

let text = readFileSync(template, 'utf8');
text = replaceLine(text, 'site version', `const kSiteVersion = '${version}';`);
text = replaceLine(text, 'site files', `const kSiteFiles = ${JSON.stringify(cached)};`);
writeFileSync(output, text);
