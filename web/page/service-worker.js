// SPDX-License-Identifier: MIT
// The site's offline copy. The build writes the version (a hash of every
// file's contents) and the list of files into the two lines marked below,
// so that every new build is a new worker with a cache of its own.
//
// - install: every file of this build into a new cache, all or none (a
//   failed download fails the install, and the old copy stays in use);
// - fetch: answered from the cache first, from the network for anything
//   else (only what the list names is ever cached);
// - activate: the caches of older builds are deleted.
// A new build waits until the pages of the old one are closed, or until a
// page that is just starting asks for it (page-loading.js), so a page never
// mixes files of two builds.
'use strict';

const kSiteVersion = 'unbuilt'; // site version
const kSiteFiles = []; // site files

const kCachePrefix = 'site-';
const kCacheName = `${kCachePrefix}${kSiteVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCacheName).then((cache) =>
    // Past any HTTP cache, so that no file of an older build slips in.
    cache.addAll(kSiteFiles.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith(kCachePrefix) && name !== kCacheName)
      .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCacheName)
    // A page's address may carry a query or a fragment; its file does not.
    // The cache holds files as they are, whatever encoding they came in.
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate', ignoreVary: true }))
    .then((cached) => cached ?? fetch(request)));
});
