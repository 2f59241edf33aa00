// Keeps the page's own files, and nothing else (the page stores nothing of the user's), so that
// it opens without a network after its first visit. tools/web.sh writes in the cache's name,
// the program's version and the build, and the files with their hashes: a new build on the
// server brings a new worker, which fetches the new files, takes over and removes the cache of
// the one before.
// A school copies a new build onto its server file by file, in any order. Each file is fetched
// against its hash, and the cache is written only when every one of them arrived whole: a
// folder that is half the old build and half the new fails the install, the running version
// stays, and the browser tries again on a later visit.
// It answers only for its own addresses, the folder's and its files': a teacher's folder may hold
// worksheets and other folders beside the app, which go to the network as if it were not there.
// Where the app is gone from the server, the page removes the worker and its cache
// (apphead.html).
'use strict';
const prefix = `tripart ${registration.scope} `;
const cacheName = prefix + '@BUILD@';
const files = @FILES@;

// A response as if it had come without a redirect: a browser refuses a redirected response to
// a navigation, and many servers send ".../index.html" to its folder.
const unredirected = async response => (response.redirected
  ? new Response(await response.blob(), {status: response.status, statusText: response.statusText,
                                         headers: response.headers})
  : response);

const fetchChecked = async (file, integrity) => {
  // Past the browser's HTTP cache, which may still hold the files of the build before.
  const response = await fetch(new Request(file, {cache: 'reload', integrity}));
  if (!response.ok) {
    throw new Error(`${file}: ${response.status} ${response.statusText}`);
  }
  return [file, await unredirected(response)];
};

addEventListener('install', event => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.entries(files).map(([file, integrity]) => fetchChecked(file, integrity)));
    try {
      const cache = await caches.open(cacheName);
      await Promise.all(fetched.map(([file, response]) => cache.put(file, response)));
    } catch (error) {
      // A device short of space: no cache half written.
      await caches.delete(cacheName);
      throw error;
    }
    await skipWaiting();
  })());
});

addEventListener('activate', event => {
  // Only this folder's caches of other builds: the server may hold other pages with workers.
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith(prefix) && name !== cacheName)
      .map(name => caches.delete(name))))
    .then(() => clients.claim()));
});

// The addresses it answers for, without their queries: the start address (the folder itself)
// opens the page.
const own = new Map(Object.keys(files).map(file => [new URL(file, registration.scope).href, file]));
own.set(registration.scope, 'index.html');
const ownFile = request => {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return own.get(url.href);
};

addEventListener('fetch', event => {
  const file = event.request.method === 'GET' && ownFile(event.request);
  if (!file) {
    return;
  }
  event.respondWith((async () => {
    try {
      const cached = await caches.match(file, {cacheName});
      if (cached) {
        return cached;
      }
    } catch (storage) {
      // The browser's storage failing (a private window's, a full disk's): the network instead.
    }
    return fetch(event.request);
  })());
});
