// SPDX-License-Identifier: MIT
// The history in a course's 4096 characters: records come back byte for byte, whatever their
// form, and the most recent ones are kept where not all fit. Run under node on the page's own
// suspend_data.js.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const source = fs.readFileSync(path.join(__dirname, '../../src/host/web/page/suspend_data.js'), 'utf8');
const context = {
  btoa,
  atob
};
vm.runInNewContext(source + '\nthis.TvkSuspendData = TvkSuspendData;', context);
const {encode, decode} = context.TvkSuspendData;

const bytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const text = (b) => String.fromCharCode(...b);
const sjis = '\x82\xa0\x8a\xbf\x8e\x9a Lesson';  // Shift-JIS bytes, as the drill keeps a label
const record = (i, label) =>
    `${String(1 + (i % 12)).padStart(2)}${String(1 + (i % 28)).padStart(2)}${String(i % 24).padStart(2)}` +
    `${String(i % 60).padStart(2)},12311259,${String(i % 1000).padStart(3, '0')}020025004020 ${label}\r\n`;

// what a history may hold: the usual records, and lines of any other form kept as they are
const histories = {
  'empty': '',
  'usual records': record(1, 'Lesson 1') + record(2, sjis) + record(3, 'Lesson 1'),
  'empty label': record(4, ''),
  'zero-padded date': '03 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n',
  'a number past its room': ' 3 3 9 7, 3 3 918,6540200250040201 x\r\n',
  'damaged and empty lines': 'garbage\r\n\r\n\x1a\r\n' + record(5, 'x'),
  'a lone LF and CR in a label': record(6, 'a\nb\rc'),
  'seventy labels': Array.from({length: 70}, (_, i) => record(i, 'label ' + i)).join(''),
};
for (const [what, history] of Object.entries(histories)) {
  const kept = encode(bytes(history));
  assert.match(kept, /^[A-Za-z0-9_\-.,!]*$/, what);
  assert.strictEqual(text(decode(kept)), history, what);
}
// the usual record takes 19 characters, a label once
assert.ok(encode(bytes(record(1, 'L').repeat(100))).length < 100 * 20);

// where not all fit: the most recent records, within the limit
const many = Array.from({length: 400}, (_, i) => record(i, i % 3 ? 'Lesson ' + (i % 7) : sjis));
for (const limit of [4096, 300, 20]) {
  const kept = encode(bytes(many.join('')), limit);
  assert.ok(kept.length <= limit, `${kept.length} > ${limit}`);
  const back = text(decode(kept));
  const n = back.split('\r\n').length - 1;
  assert.strictEqual(back, many.slice(many.length - n).join(''), `limit ${limit}`);
  if (limit === 4096) assert.ok(n > 150, `only ${n} records in 4096 characters`);
}
// a record too long for the room leaves the rest out, not the room overrun
assert.ok(encode(bytes(record(1, 'x'.repeat(5000))), 4096).length <= 4096);

// what another lesson or a damaged LMS left: nothing, or the records read before the damage
for (const [kept, records] of [
         ['', 0], ['{"page":3}', 0], ['t1.', 0], ['t1.TA.AAB', 0],
         [encode(bytes(record(1, 'L') + record(2, 'L'))).slice(0, -3), 1],
         [encode(bytes('odd line\r\n')).slice(0, -2), 0]]) {
  assert.strictEqual(text(decode(kept)).split('\r\n').length - 1, records, kept);
}
console.log('suspend data: ok');
