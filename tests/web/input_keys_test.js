// SPDX-License-Identifier: MIT
// What a typed character is as a key of the drill, and what the page queues for key events:
// run under node on the page's own input.js.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

// the facts the build wrote for the page (argument: the web build tree), then the page's script
const facts = fs.readFileSync(path.join(process.argv[2], 'page_facts.js'), 'utf8');
const source = fs.readFileSync(path.join(__dirname, '../../src/host/web/page/input.js'), 'utf8');
// the tables as laid out by hand
// clang-format off
const context = {setTimeout, clearTimeout, setInterval, clearInterval};
vm.runInNewContext(facts + source + '\nthis.TvkInput = TvkInput;', context);
const {Input, keyByte} = context.TvkInput;

// a Japanese input method types full-width forms: they count as their ASCII keys
const typed = [
  ['1', 0x31], ['a', 0x61], ['#', 0x23], [' ', 0x20],
  ['１', 0x31], ['９', 0x39], ['Ａ', 0x41], ['ｐ', 0x70], ['＃', 0x23], ['\u3000', 0x20],
  ['あ', null], ['漢', null], ['ｱ', null], ['\u00e9', null], ['\x7f', null], ['\x1b', null],
];
for (const [ch, want] of typed) assert.strictEqual(keyByte(ch), want, `keyByte(${JSON.stringify(ch)})`);

const ev = (type, fields) => Object.assign({type, preventDefault() {}, ctrlKey: false, metaKey: false,
                                           altKey: false, repeat: false, isComposing: false, keyCode: 0}, fields);
const field = {value: ''};
const cases = [
  // Enter counts once a press; composition types only what it commits, Enter ending it types nothing
  [[ev('keydown', {key: 'Enter'})], [[0, 13]]],
  [[ev('compositionstart'), ev('keydown', {key: '１', isComposing: true}), ev('keydown', {key: 'Enter', isComposing: true}),
    ev('compositionend', {data: '１２'})], [[0, 0x31], [0, 0x32]]],
  [[ev('keydown', {key: 'Process', keyCode: 229})], []],
  [[ev('keydown', {key: 'r', ctrlKey: true})], []],  // the browser's own shortcut
  [[ev('keydown', {key: 'ArrowLeft'}), ev('keydown', {key: 'Shift'})], []],
  [[ev('keydown', {key: 'Tab'}), ev('keydown', {key: 'Tab', shiftKey: true})], []],  // leads out of the drill
  // ESC: one press however long the key repeats, then its release
  [[ev('keydown', {key: 'Escape'}), ev('keydown', {key: 'Escape', repeat: true}), ev('keyup', {key: 'Escape'})],
   [[1, 0], [3, 0]]],
];
// clang-format on
for (const [events, want] of cases) {
  const input = new Input();
  for (const e of events) input.handleKeyEvent(e, field);
  const queued = Array.from(input.take(100));
  const got = [];
  for (let i = 0; i < queued.length; i += 5) got.push([queued[i], queued[i + 1]]);
  assert.deepStrictEqual(got, want, events.map((e) => e.type + ':' + (e.key || e.data)).join(' '));
  input.escUp();
}
console.log('input keys: all cases pass');
