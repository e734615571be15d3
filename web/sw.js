// The page's service worker. It keeps every file of the game it serves, so that after a first
// visit the game starts without a network, and it sends each response with the two headers that
// make the page cross-origin isolated (the game runs threads), so that a host which cannot send
// them still runs it.
//   Files whose names carry a content hash (NAME.0123456789abcdef.EXT) never change: from the
//   cache first. The page, its manifest and this worker: from the network first, the cache when
//   there is none.
'use strict';
const CACHE = 'remote-riddles';
const HASHED = /\.[0-9a-f]{16}\.[a-z0-9.]+$/;
const PAGE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(caches.open(CACHE).then((cache) => cache.add(PAGE)).catch(() => {}));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

function isolated(response) {
  // Opaque and error answers cannot be rebuilt; they are passed on as they are.
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

async function fromCacheFirst(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

async function fromNetworkFirst(request, key) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(key, response.clone());
    return response;
  } catch (e) {
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return kept;
    throw e;
  }
}

// Files of an older build are let go once the page names the ones it uses.
self.addEventListener('message', (event) => {
  const keep = event.data && event.data.keep;
  if (!Array.isArray(keep)) return;
  const wanted = new Set(keep.map((f) => new URL(f, PAGE).href));
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    for (const request of await cache.keys()) {
      if (HASHED.test(new URL(request.url).pathname) && !wanted.has(request.url)) await cache.delete(request);
    }
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  let answer;
  if (request.mode === 'navigate') answer = fromNetworkFirst(request, PAGE);
  else if (HASHED.test(url.pathname)) answer = fromCacheFirst(request);
  else answer = fromNetworkFirst(request, request);
  event.respondWith(answer.then(isolated));
});
