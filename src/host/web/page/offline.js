// SPDX-License-Identifier: MIT
// The page served from a web server keeps itself for use with no network: sw.js holds this
// build's files and the drills opened beside it. A new build's worker takes over as soon as it
// is installed, and the next opening is the new build; a page already open keeps the module it
// compiled at its start (module_fetch.js).
'use strict';

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const container = navigator.serviceWorker;
  // once the page has loaded: a first visit's worker fetches every file of the build, which
  // the drill's own files must not wait behind
  const keep = () => container.register('sw.js')
                         .then(() => container.ready)
                         .then((ready) => {
                           // what this page loaded before the worker was there: kept too
                           const here =
                               performance.getEntriesByType('resource').map((e) => e.name).concat(location.href);
                           ready.active.postMessage({keep: here.filter((u) => new URL(u).origin === location.origin)});
                         })
                         .catch((e) => console.warn('tvk: no offline copy: ' + e.message));
  if (document.readyState === 'complete') keep();
  else window.addEventListener('load', keep);
})();
