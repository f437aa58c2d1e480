// SPDX-License-Identifier: MIT
// The page served from a web server keeps itself for use with no network: sw.js holds this
// build's files and the drills opened beside it. A new build's worker takes over as soon as it
// is installed, and the next opening is the new build; a page already open keeps the module it
// compiled at its start, so that it never joins its tvk.js to another build's tvk.wasm.
'use strict';
/* global createTvk: writable */

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const compiled = fetch('tvk.wasm').then((reply) => reply.arrayBuffer()).then((b) => WebAssembly.compile(b));
  const create = createTvk;
  createTvk = (settings = {}) => create({
    ...settings,
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => console.error('tvk: tvk.wasm: ' + e.message));
      return {};
    },
  });

  const container = navigator.serviceWorker;
  container.register('sw.js')
      .then(() => container.ready)
      .then((ready) => {
        // what this page loaded before the worker was there: kept too
        const here = performance.getEntriesByType('resource').map((e) => e.name).concat(location.href);
        ready.active.postMessage({keep: here.filter((u) => new URL(u).origin === location.origin)});
      })
      .catch((e) => console.warn('tvk: no offline copy: ' + e.message));
})();
