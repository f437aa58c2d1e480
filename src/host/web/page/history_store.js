// SPDX-License-Identifier: MIT
// The files the program appends to (drilllog.dat and any other), kept in the browser for the
// page's folder (its address less the file name), as one of each per folder on DOS, for
// file:// and http alike. The bytes are kept as they are on disk (CR LF, Shift-JIS labels) in
// localStorage, the one storage a page writes at once: a record appended at the closing
// message is kept even when the tab closes in the same moment. Every append is a key of its
// own, read back in the order of the keys, so two tabs appending at once never lose each
// other's record and none is ever torn. Where the browser refuses storage (site data blocked,
// the quota full) the records of this visit are held in memory, so they can still be saved.
'use strict';
/* exported TvkStore, TvkHistory */
/* global TvkFacts */

const TvkStore = (() => {
  const OldKey = 'tvk:drilllog.dat';  // the one key every page of an origin once shared
  const folder = location.protocol + '//' + location.host + location.pathname.replace(/[^/]*$/, '');
  const folderPrefix = 'tvk:' + encodeURIComponent(folder) + '/';
  const filePrefix = (file) => folderPrefix + encodeURIComponent(file) + '/';
  // less room than this (quota less usage) counts as full: a record and its key, many times over
  const MinRoom = 64 * 1024;
  // the run's waits are held until the estimate answers; one that does not answer in this
  // long is let go, and the probe write alone decides
  const EstimateWait = 2000;
  const tab = Math.random().toString(36).slice(2, 10);
  let sequence = 0;
  let lastStamp = '';
  const held = new Map();  // file -> records this visit could not store
  let refusal = null;  // null, or {why: 'blocked' | 'full', detail}

  const toText = (bytes) => {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  };
  const toBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

  // null where the browser gives the page no storage at all
  function storage() {
    try {
      return window.localStorage || null;
    } catch {
      return null;
    }
  }
  const refusalOf = (e) =>
      ({why: e && e.name === 'QuotaExceededError' ? 'full' : 'blocked', detail: String(e && e.message || e)});

  // Keys in the order the appends were made: the time, then this tab's count; the tab's mark
  // keeps two tabs of the same millisecond apart.
  function nextStamp() {
    const stamp = String(Date.now()).padStart(15, '0') + '.' + String(sequence++).padStart(9, '0') + '.' + tab;
    lastStamp = stamp > lastStamp ? stamp : lastStamp + '0';
    return lastStamp;
  }

  function keysOf(file, store) {
    const prefix = filePrefix(file), keys = [];
    for (let i = 0; i < store.length; ++i) {
      const k = store.key(i);
      if (k !== null && k.startsWith(prefix)) keys.push(k);
    }
    return keys.sort();
  }

  // The history kept under the one old key becomes this folder's: the first page to open takes
  // it, under a key any tab doing the same at once writes alike.
  function takeOver(store) {
    const old = store.getItem(OldKey);
    if (old === null) return;
    if (old) store.setItem(filePrefix(TvkFacts.HistoryFile) + '000000000000000.000000000.earlier', old);
    store.removeItem(OldKey);
  }

  // Before the first question: can a record be kept? A probe write, and the room the browser
  // says is left. Returns null when it can, else why not.
  async function open() {
    const store = storage();
    if (!store) {
      refusal = {why: 'blocked', detail: 'localStorage'};
      return refusal;
    }
    try {
      const probe = folderPrefix + 'probe.' + tab;
      store.setItem(probe, 'x'.repeat(256));
      store.removeItem(probe);
      takeOver(store);
    } catch (e) {
      refusal = refusalOf(e);
      return refusal;
    }
    try {
      if (navigator.storage && navigator.storage.estimate) {
        let timer;
        const late = new Promise((done) => {
          timer = setTimeout(() => done({}), EstimateWait);
        });
        const {quota, usage} =
            await Promise.race([navigator.storage.estimate(), late]).finally(() => clearTimeout(timer));
        if (quota !== undefined && usage !== undefined && quota - usage < MinRoom)
          refusal = {why: 'full', detail: `${quota - usage} bytes left`};
      }
    } catch {
      // no estimate: the probe write stands
    }
    return refusal;
  }

  // Every record of `file`, those kept and those held, in order.
  function read(file) {
    const store = storage();
    let text = '';
    try {
      if (store) {
        const old = file === TvkFacts.HistoryFile ? store.getItem(OldKey) : null;  // not yet taken over
        if (old) text += old;
        for (const k of keysOf(file, store)) text += store.getItem(k) || '';
      }
    } catch {
      // unreadable: what this visit holds is all there is
    }
    for (const r of held.get(file) || []) text += r;
    return toBytes(text);
  }

  // The files this folder has records of.
  function files() {
    const names = new Set(held.keys());
    const store = storage();
    try {
      if (store) {
        if (store.getItem(OldKey)) names.add(TvkFacts.HistoryFile);
        for (let i = 0; i < store.length; ++i) {
          const k = store.key(i);
          if (k && k.startsWith(folderPrefix)) {
            const parts = k.slice(folderPrefix.length).split('/');
            if (parts.length === 2) names.add(decodeURIComponent(parts[0]));
          }
        }
      }
    } catch {
      // none readable
    }
    return [...names];
  }

  // Keeps appended bytes; true when stored, false when only held for this visit (refused()
  // says why).
  function append(file, bytes) {
    if (!bytes.length) return true;
    const text = toText(bytes);
    const store = storage();
    if (store && !refusal) {
      try {
        store.setItem(filePrefix(file) + nextStamp(), text);
        return true;
      } catch (e) {
        refusal = refusalOf(e);
      }
    } else if (!store && !refusal) {
      refusal = {why: 'blocked', detail: 'localStorage'};
    }
    if (!held.has(file)) held.set(file, []);
    held.get(file).push(text);
    return false;
  }

  function clear(file) {
    held.delete(file);
    const store = storage();
    if (!store) return;
    if (file === TvkFacts.HistoryFile) store.removeItem(OldKey);
    for (const k of keysOf(file, store)) store.removeItem(k);
  }

  // Records of `file` that are only in this visit's memory.
  const heldCount = (file) => (held.get(file) || []).length;

  // Asks the browser not to drop the origin's storage when space runs short.
  function persist() {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  return {open, read, files, append, clear, heldCount, refused: () => refusal, persist, folder};
})();

// drilllog.dat, the history, as the page's tests and panel read it.
const TvkHistory = {
  read: () => TvkStore.read(TvkFacts.HistoryFile),
  clear: () => TvkStore.clear(TvkFacts.HistoryFile),
};
