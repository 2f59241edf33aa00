// Keeps the page's own files, and nothing else (the page stores nothing of the user's), so that
// it opens without a network after its first visit. tools/web.sh writes in the cache's name,
// the program's version and the build, and the files: a new build on the server brings a new
// worker, which fetches the new files, takes over and removes the cache of the one before.
'use strict';
const prefix = `tripart ${registration.scope} `;
const cacheName = prefix + '@BUILD@';
const files = @FILES@;

addEventListener('install', event => {
  event.waitUntil(caches.open(cacheName)
    // Past the browser's HTTP cache, which may still hold the files of the build before.
    .then(cache => cache.addAll(files.map(file => new Request(file, {cache: 'reload'}))))
    .then(() => skipWaiting()));
});

addEventListener('activate', event => {
  // Only this folder's caches of other builds: the server may hold other pages with workers.
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith(prefix) && name !== cacheName)
      .map(name => caches.delete(name))))
    .then(() => clients.claim()));
});

addEventListener('fetch', event => {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(cacheName).then(async cache =>
    await cache.match(event.request, {ignoreSearch: true})
    // The start address (the folder itself) opens the page.
    || (event.request.mode === 'navigate' && await cache.match('index.html'))
    || fetch(event.request)));
});
