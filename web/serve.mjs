// SPDX-License-Identifier: MIT
// A static file server for the built site, on the loopback address unless
// told otherwise.
//   node web/serve.mjs [FOLDER] [PORT]      (defaults: build-web/site, 8080)
//   HOST=0.0.0.0 node web/serve.mjs         every address of this machine,
//                                           to try the site from a tablet
// Port 0 takes any free port. Prints the address once it listens. The tests
// and the benchmark start it through startServer().
//
// Each answer carries a validator (ETag and Last-Modified) so that a
// browser revalidates with a 304 instead of fetching again; text and
// WebAssembly go out gzipped to whoever accepts it; the Content-Security-
// Policy allows the site's own files and nothing inline.
import { createReadStream } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  // instantiateStreaming() insists on this type.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  // The screen's font (compressed already) and its licence.
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};
const kCompressed = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.svg', '.wasm',
  '.txt']);

// 'wasm-unsafe-eval' lets the page compile WebAssembly, and nothing else
// that eval() would.
export const kContentSecurityPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

export const kDefaultHost = '127.0.0.1';

const gzipped = promisify(gzip);

// The validator of a file's present contents. Weak, as the same contents
// go out gzipped or not.
function entityTag(info) {
  return `W/"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
}

function stillFresh(request, tag, info) {
  const ifNoneMatch = request.headers['if-none-match'];
  if (ifNoneMatch !== undefined) {
    const opaque = (value) => value.trim().replace(/^W\//, '');
    return ifNoneMatch.split(',').some((candidate) => candidate.trim() === '*' || opaque(candidate) === opaque(tag));
  }
  const ifModifiedSince = Date.parse(request.headers['if-modified-since'] ?? '');
  // HTTP dates have whole seconds.
  return !Number.isNaN(ifModifiedSince) && Math.floor(info.mtimeMs / 1000) * 1000 <= ifModifiedSince;
}

function acceptsGzip(request) {
  return (request.headers['accept-encoding'] ?? '').split(',').some((coding) => {
    const [name, ...parameters] = coding.trim().toLowerCase().split(';');
    return name.trim() === 'gzip' && !parameters.some((parameter) => /^\s*q=0(\.0*)?\s*$/.test(parameter));
  });
}

export function startServer(folder, port = 0, host = kDefaultHost) {
  const root = resolve(folder);
  // Compressed once per version of a file: the site is a few files.
  const compressedCache = new Map();
  async function compressed(file, tag) {
    const known = compressedCache.get(file);
    if (known && known.tag === tag) return known.bytes;
    const bytes = await gzipped(await readFile(file));
    compressedCache.set(file, { tag, bytes });
    return bytes;
  }

  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      let file = normalize(join(root, path));
      // Nothing outside the site folder, whatever the request says.
      if (file !== root && !file.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
      }
      let info = await stat(file).catch(() => null);
      if (info && info.isDirectory()) {
        file = join(file, 'index.html');
        info = await stat(file).catch(() => null);
      }
      if (!info || !info.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
        return;
      }
      const extension = extname(file);
      const tag = entityTag(info);
      const headers = {
        'Content-Type': kTypes[extension] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        'Last-Modified': info.mtime.toUTCString(),
        'Content-Security-Policy': kContentSecurityPolicy,
      };
      if (kCompressed.has(extension)) headers.Vary = 'Accept-Encoding';
      if (stillFresh(request, tag, info)) {
        delete headers['Content-Type'];
        response.writeHead(304, headers).end();
        return;
      }
      if (kCompressed.has(extension) && acceptsGzip(request)) {
        const bytes = await compressed(file, tag);
        response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': bytes.length });
        response.end(request.method === 'HEAD' ? undefined : bytes);
        return;
      }
      response.writeHead(200, { ...headers, 'Content-Length': info.size });
      if (request.method === 'HEAD' || info.size === 0) {
        response.end();
        return;
      }
      // Exactly the length announced: a file that grows while it is sent
      // must not spill into the next answer on a kept-alive connection.
      createReadStream(file, { start: 0, end: info.size - 1 }).pipe(response);
    } catch (error) {
      response.writeHead(500, { 'Content-Type': 'text/plain' }).end(`${error.message}\n`);
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

function urlHost(address) {
  return address.includes(':') ? `[${address}]` : address;
}

export function addressOf(server) {
  const { address, port } = server.address();
  return `http://${urlHost(address)}:${port}/`;
}

// Where other machines reach a server that listens on every address.
function reachableAddresses(server) {
  const { address, port } = server.address();
  if (address !== '0.0.0.0' && address !== '::') return [addressOf(server)];
  const found = [];
  for (const entries of Object.values(networkInterfaces())) {
    for (const entry of entries ?? []) {
      if (entry.family === 'IPv4' || address === '::') found.push(`http://${urlHost(entry.address)}:${port}/`);
    }
  }
  return found;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? 'build-web/site';
  const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);
  const host = process.env.HOST || kDefaultHost;
  startServer(folder, port, host).then(
    (server) => console.log(`Serving ${folder} at ${reachableAddresses(server).join(' ')} (Ctrl-C stops)`),
    (error) => {
      console.error(`Could not serve on ${host} port ${port}: ${error.message}`);
      process.exit(1);
    });
}
