// SPDX-License-Identifier: MIT
// drilllog.dat in the browser: one per page origin, as one per folder on DOS. The bytes are
// kept as they are on disk (CR LF, Shift-JIS labels) in the origin's localStorage, the one
// storage a page writes at once: a record appended at the closing message is kept even when
// the tab closes in the same moment. Each append re-reads the stored file, so two tabs never
// overwrite each other's records, and is one write of the whole, so none is ever torn.
'use strict';
/* exported TvkHistory */

const TvkHistory = (() => {
  // the browser's storage key: the histories kept so far are under it, so it stays as it is
  const StoreKey = 'tvk:drilllog.dat';

  const toText = (bytes) => {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  };
  const toBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

  function read() { return toBytes(localStorage.getItem(StoreKey) || ''); }

  // Throws when the browser refuses (storage full or off): the caller says so.
  function append(bytes) {
    if (!bytes.length) return;
    localStorage.setItem(StoreKey, (localStorage.getItem(StoreKey) || '') + toText(bytes));
  }

  // A drilllog.dat from a file: its records after ours, each line ended by CR LF.
  function importRecords(bytes) {
    const old = read();
    // a DOS end-of-file mark ends the text
    let text = toText(bytes).split('\x1a')[0].replace(/\r?\n/g, '\r\n');
    if (text && !text.endsWith('\r\n')) text += '\r\n';
    const sep = old.length && old[old.length - 1] !== 0x0a ? '\r\n' : '';
    localStorage.setItem(StoreKey, toText(old) + sep + text);
    return text.split('\r\n').filter((l) => l.length).length;
  }

  function clear() { localStorage.removeItem(StoreKey); }

  // Asks the browser not to drop the origin's storage when space runs short.
  function persist() {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  return {read, append, importRecords, clear, persist};
})();
