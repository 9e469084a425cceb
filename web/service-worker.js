// The page's service worker: keeps every file of the page, so that the game loads and plays
// without the network, and lets a new build in without breaking the one that runs.
//
// The build fills in the page's files with their content hashes. Each file is kept under its
// name and hash, so a new build downloads only the files that changed and takes the rest
// from the cache it replaces. A new build's worker waits (installed) until the page, at a menu,
// asks it to take over; the page then reloads on the new files and the old cache is dropped.
"use strict";

const FILES = /* FILES */ {};
const VERSION = /* VERSION */ "";
const CACHE = "ironbore-" + VERSION;
const PREFIX = "ironbore-";

const scope = new URL(self.registration.scope);
const keyOf = (name) => new URL(name + "?v=" + FILES[name], scope).href;

/// The page's file a request asks for, or null: the page itself whatever its options
/// ("?seed=7"), and the other files by name.
function fileOf(request) {
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (name === "" || name === "index.html") return "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) {
      const key = keyOf(name);
      if (await cache.match(key)) continue;
      // The same content in an older build's cache needs no download.
      let response = await caches.match(key);
      if (!response) {
        response = await fetch(new Request(key, { cache: "reload" }));
        if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      }
      await cache.put(key, response);
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data && event.data.type === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const name = event.request.method === "GET" ? fileOf(event.request) : null;
  if (!name) return; // not the page's: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(keyOf(name));
    return kept || fetch(event.request);
  })());
});
