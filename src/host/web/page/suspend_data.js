// SPDX-License-Identifier: MIT
// The history as a course keeps it for the learner (SCORM 1.2 cmi.suspend_data: at most 4096
// characters of text): the most recent records that fit, each of the usual form in 19
// characters and its label once, any other line as it stands. URL-safe base64 throughout, so
// no LMS has a character to mangle.
//   "t1." LABEL,LABEL,… "." RECORD…
//   RECORD: label index, start and end (month, day, hour, minute: one digit each), then
//           seconds, questions, right, wrong and cells (two digits each); or "!" BYTES "!"
'use strict';
/* exported TvkSuspendData */

const TvkSuspendData = (() => {
  const Digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  const Head = 't1.';
  const Record = /^(..)(..)(..)(..),(..)(..)(..)(..),(\d{3})(\d{3})(\d{3})(\d{3})(\d{3}) ([^]*)$/;

  const latin1 = (bytes) => {
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  };
  const toBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  const base64 = (text) => btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  const unbase64 = (code) => atob(code.replace(/-/g, '+').replace(/_/g, '/'));
  const digits = (n, width) => {
    let s = '';
    for (let i = 0; i < width; ++i, n = Math.floor(n / 64)) s = Digits[n % 64] + s;
    return s;
  };
  const number = (code) => {
    let n = 0;
    for (const c of code) {
      const d = Digits.indexOf(c);
      if (d < 0) throw new Error('not a digit');
      n = n * 64 + d;
    }
    return n;
  };
  const field = (n) => String(n).padStart(2, ' ');

  // The fields of a line of the usual form that comes back byte for byte, else null.
  function fields(line) {
    const m = Record.exec(line);
    if (!m) return null;
    const dates = m.slice(1, 9).map((f) => (/^[ \d]\d$/.test(f) ? Number(f) : NaN));
    if (dates.some((d) => !(d < 64))) return null;
    const counts = m.slice(9, 14).map(Number);
    const again = dates.slice(0, 4).map(field).join('') + ',' + dates.slice(4).map(field).join('') + ',' +
        counts.map((c) => String(c).padStart(3, '0')).join('') + ' ' + m[14];
    return again === line ? {dates, counts, label: m[14]} : null;
  }

  // bytes: drilllog.dat's lines (CR LF); at most `limit` characters.
  function encode(bytes, limit = 4096) {
    const lines = latin1(bytes).split('\r\n');
    if (lines[lines.length - 1] === '') lines.pop();
    const labels = new Map();  // label -> index, in the order the newest records first use them
    const kept = [];
    let size = Head.length + 1;
    for (let i = lines.length - 1; i >= 0; --i) {
      const f = fields(lines[i]);
      let code, label = null;
      if (f && (labels.has(f.label) || labels.size < 64)) {
        const index = labels.has(f.label) ? labels.get(f.label) : labels.size;
        code =
            digits(index, 1) + f.dates.map((d) => digits(d, 1)).join('') + f.counts.map((c) => digits(c, 2)).join('');
        if (!labels.has(f.label)) label = f.label;
      } else {
        code = '!' + base64(lines[i]) + '!';
      }
      const cost = code.length + (label === null ? 0 : base64(label).length + (labels.size ? 1 : 0));
      if (size + cost > limit) break;
      size += cost;
      if (label !== null) labels.set(label, labels.size);
      kept.push(code);
    }
    return Head + [...labels.keys()].map(base64).join(',') + '.' + kept.reverse().join('');
  }

  // The records of an encoded history, CR LF after each; as many as can be read.
  function decode(text) {
    const lines = [];
    if (typeof text !== 'string' || !text.startsWith(Head)) return new Uint8Array(0);
    const end = text.indexOf('.', Head.length);
    if (end < 0) return new Uint8Array(0);
    try {
      const labels = text.slice(Head.length, end).split(',').map(unbase64);
      for (let at = end + 1; at < text.length;) {
        if (text[at] === '!') {
          const close = text.indexOf('!', at + 1);
          if (close < 0) break;
          lines.push(unbase64(text.slice(at + 1, close)));
          at = close + 1;
          continue;
        }
        const code = text.slice(at, at + 19);
        if (code.length < 19) break;
        const label = labels[number(code[0])];
        if (label === undefined) break;
        const dates = [...code.slice(1, 9)].map(number).map(field);
        const counts = [0, 1, 2, 3, 4].map((i) => String(number(code.slice(9 + 2 * i, 11 + 2 * i))).padStart(3, '0'));
        lines.push(dates.slice(0, 4).join('') + ',' + dates.slice(4).join('') + ',' + counts.join('') + ' ' + label);
        at += 19;
      }
    } catch {
      // a damaged end: the records read so far stand
    }
    return toBytes(lines.map((l) => l + '\r\n').join(''));
  }

  return {encode, decode};
})();
