// SPDX-License-Identifier: MIT
// The drill's module, fetched and compiled from the page's first moment, while its scripts
// load (the served page: it comes first in the head). Compiled as it arrives where the server
// calls it application/wasm, else from the whole file. Every run of the page instantiates this
// one module, so a page open while a new build's service worker takes over never joins its
// tvk.js to the other build's tvk.wasm.
'use strict';
/* exported tvkModule */

const tvkModule = (() => {
  const whole = () => fetch('tvk.wasm')
                          .then((reply) => {
                            if (!reply.ok) throw new Error(`tvk.wasm: HTTP ${reply.status}`);
                            return reply.arrayBuffer();
                          })
                          .then((bytes) => WebAssembly.compile(bytes));
  const module = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch('tvk.wasm')).catch(whole) : whole();
  module.catch(() => {});  // told by the run that waits for it
  return module;
})();
