// SPDX-License-Identifier: MIT
// The page as the lesson of a course (SCORM 1.2): where the course's page packed it
// (tvk-pack --scorm) and the LMS's API is found, each completed run is reported (completed,
// the accuracy as the score, the time in the lesson) and the learner's history is the one the
// LMS keeps (cmi.suspend_data), so that it follows the learner from device to device.
// Anywhere else nothing here acts, and the history is the browser's.
'use strict';
/* exported TvkScorm */
/* global TvkPack, TvkSuspendData */

const TvkScorm = (() => {
  let api = null;
  let startedAt = 0;
  let records = new Uint8Array(0);

  // The LMS's API: in this window or one of up to 7 above it, else in the opener's.
  function findIn(win) {
    for (let tries = 0; win; ++tries) {
      try {
        if (win.API) return win.API;
        if (tries >= 7 || !win.parent || win.parent === win) return null;
        win = win.parent;
      } catch {
        return null;  // a window of another origin
      }
    }
    return null;
  }
  function findApi() {
    const found = findIn(window);
    if (found) return found;
    try {
      return window.opener ? findIn(window.opener) : null;
    } catch {
      return null;
    }
  }

  const get = (element) => String(api.LMSGetValue(element));
  function set(element, value) {
    if (String(api.LMSSetValue(element, value)) !== 'true')
      console.error(`tvk: the course took no ${element}: ${api.LMSGetLastError()}`);
  }
  const commit = () => api.LMSCommit('');

  // HHHH:MM:SS.SS
  function timespan(ms) {
    const cs = Math.min(Math.round(ms / 10), 9999 * 360000 + 359999);
    const pad = (n, w) => String(n).padStart(w, '0');
    return `${pad(Math.floor(cs / 360000), 4)}:${pad(Math.floor(cs / 6000) % 60, 2)}:` +
        `${pad(Math.floor(cs / 100) % 60, 2)}.${pad(cs % 100, 2)}`;
  }

  // Joins the course's lesson when the page is made for one and an LMS is there: true then.
  function connect() {
    if (!TvkPack.forCourse) return false;
    const found = findApi();
    if (!found) return false;
    api = found;
    if (String(api.LMSInitialize('')) !== 'true') {
      console.error('tvk: the course did not open the lesson: ' + api.LMSGetLastError());
      api = null;
      return false;
    }
    startedAt = performance.now();
    const status = get('cmi.core.lesson_status');
    if (status === '' || status === 'not attempted') set('cmi.core.lesson_status', 'incomplete');
    records = TvkSuspendData.decode(get('cmi.suspend_data'));
    // the learner comes back to the same history: the LMS keeps the lesson's data
    set('cmi.core.exit', 'suspend');
    commit();
    return true;
  }

  // The history as the course keeps it, in the form of TvkHistory's.
  function keep() {
    if (!api) return;
    set('cmi.suspend_data', TvkSuspendData.encode(records));
    commit();
  }
  const history = {
    read: () => records,
    append(bytes) {
      if (!bytes.length) return;
      const all = new Uint8Array(records.length + bytes.length);
      all.set(records);
      all.set(bytes, records.length);
      records = all;
      keep();
    },
    clear() {
      records = new Uint8Array(0);
      keep();
    },
    persist() {},
  };

  // A completed run, from its drilllog.dat record: its seconds, right and wrong picks.
  function reportRun(record) {
    if (!api) return;
    const line = String.fromCharCode(...record.subarray(0, 34));
    const right = Number(line.slice(24, 27)), wrong = Number(line.slice(27, 30));
    if (!/^\d{3}$/.test(line.slice(24, 27)) || !/^\d{3}$/.test(line.slice(27, 30))) return;
    // the figure the drill's closing message shows
    const accuracy = right + wrong ? Math.floor((right * 100) / (right + wrong)) : 0;
    set('cmi.core.score.min', '0');
    set('cmi.core.score.max', '100');
    set('cmi.core.score.raw', String(accuracy));
    set('cmi.core.lesson_status', 'completed');
    set('cmi.core.session_time', timespan(performance.now() - startedAt));
    commit();
  }

  // The page goes: the lesson ends with the time spent in it.
  function finish() {
    if (!api) return;
    set('cmi.core.session_time', timespan(performance.now() - startedAt));
    api.LMSFinish('');
    api = null;
  }

  const connected = () => api !== null;
  return {connect, connected, history, reportRun, finish, timespan};
})();
