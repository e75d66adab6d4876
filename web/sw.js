// The game's service worker: after one visit the page loads and plays with no
// network. Each build has its own cache, named by its version; a new build's
// worker fills its cache when it installs, takes over at once and drops the old
// caches, so the visit after a new build was put up plays the new build.
'use strict';

const VERSION = '@GARAGE_VERSION@';
const CACHE = 'garage-' + VERSION;
const FILES = @GARAGE_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('garage-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page itself from the network when there is one, so that a new build is
// seen on the next visit; everything else it loads carries the version in its
// address, so the cache answers it, and the network only what the cache lacks.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match('./'))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((hit) => hit || fetch(request))));
});
