// SPDX-License-Identifier: MIT
// The page's offline copy. This build's files come from a cache of the build's own (a new
// build is a new sw.js, so a new cache, which takes over once installed; the old one is
// dropped); drills and other files beside the page come from the network while there is one,
// kept for when there is not, across builds. Every name is the page folder's own, so that
// pages in two folders of one server keep their copies apart.
'use strict';

const Build = '@BUILD@';
const Shell = '@SHELL@'.split(' ');
const Scope = new URL('./', self.location).pathname;
const ShellCache = `tvk ${Scope} build `;
const BuildCache = ShellCache + Build;
const FilesCache = `tvk ${Scope} files`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(BuildCache)
                      .then((cache) => cache.addAll(Shell.map((name) => new Request(name, {cache: 'reload'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith(ShellCache) && name !== BuildCache;
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// the file's name within the page's folder, or null for a request outside it
function nameInFolder(url) {
  if (url.origin !== self.location.origin || !url.pathname.startsWith(Scope)) return null;
  return url.pathname.slice(Scope.length) || 'index.html';
}

// what the page loaded before its worker was there
self.addEventListener('message', (event) => {
  if (!event.data || !Array.isArray(event.data.keep)) return;
  const wanted = event.data.keep.filter((url) => {
    const name = nameInFolder(new URL(url));
    return name !== null && !Shell.includes(name);
  });
  event.waitUntil(
      caches.open(FilesCache).then((cache) => Promise.all(wanted.map((url) => cache.add(url).catch(() => {})))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = nameInFolder(new URL(request.url));
  if (name === null) return;
  if (Shell.includes(name)) {
    event.respondWith(
        caches.open(BuildCache).then((cache) => cache.match(name)).then((kept) => kept || fetch(request)));
    return;
  }
  event.respondWith(fetch(request).then((reply) => {
    if (reply.ok && reply.type === 'basic') {
      const copy = reply.clone();
      event.waitUntil(caches.open(FilesCache).then((cache) => cache.put(request, copy)));
    }
    return reply;
  }, () => caches.open(FilesCache).then((cache) => cache.match(request)).then((kept) => kept || new Response('', {
                                                                                          status: 503,
                                                                                          statusText: 'offline'
                                                                                        }))));
});
