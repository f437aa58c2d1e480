// SPDX-License-Identifier: MIT
// Keys, pointer and touch as the web host's events (kind, key, row, col, buttons), and the
// program's waits: a wait ends as soon as an event is queued, or at its deadline.
'use strict';
/* exported TvkInput */
/* global TvkFacts */

const TvkInput = (() => {
  const {Key, EscPress, EscRepeat, EscRelease, Pointer, HangUp} = TvkFacts.Event;
  // A held ESC is reported again this often, so the host's bound for a lost release never
  // lets a long hold go (a touch control and some keyboards repeat nothing).
  const EscRepeatMs = 250;
  // Tab is no key of the drill (it answers nothing): it leads out to the page's controls.
  const NamedKeys = {Enter: 13, Backspace: 8};

  // What a typed character is as a key of the drill: ASCII as it is, full-width digits,
  // letters and signs (a Japanese input method on) as their ASCII keys; nothing else.
  function keyByte(ch) {
    let code = ch.codePointAt(0);
    if (code >= 0xff01 && code <= 0xff5e) code -= 0xfee0;
    else if (code === 0x3000) code = 0x20;
    return code >= 0x20 && code < 0x7f ? code : null;
  }

  class Input {
    constructor() {
      this.queue = [];
      this.wakeUp = null;
      this.timer = null;
      this.escHeld = false;
      this.escTimer = null;
      this.buttons = 0;
      this.cell = {row: 0, col: 0};
    }

    push(kind, key = 0, row = 0, col = 0, buttons = 0) {
      this.queue.push(kind, key, row, col, buttons);
      this.wake();
    }

    wake() {
      if (!this.wakeUp) return;
      const wakeUp = this.wakeUp;
      this.wakeUp = null;
      if (this.timer !== null) clearTimeout(this.timer);
      this.timer = null;
      wakeUp();
    }

    // The program waits: until an event, or `micros` (-1: no deadline, no timer).
    wait(micros, wakeUp) {
      this.wakeUp = wakeUp;
      if (this.queue.length) {
        setTimeout(() => this.wake(), 0);
        return;
      }
      if (micros >= 0)
        this.timer = setTimeout(() => {
          this.timer = null;
          this.wake();
        }, micros / 1000);
    }

    // whole events, as many as `ints` hold
    take(ints) { return this.queue.splice(0, ints - (ints % TvkFacts.EventInts)); }

    typed(text) {
      for (const ch of text) {
        const b = keyByte(ch);
        if (b !== null) this.push(Key, b);
      }
    }

    escDown() {
      if (this.escHeld) return;
      this.escHeld = true;
      this.push(EscPress);
      this.escTimer = setInterval(() => this.push(EscRepeat), EscRepeatMs);
    }

    escUp() {
      if (!this.escHeld) return;
      this.escHeld = false;
      clearInterval(this.escTimer);
      this.push(EscRelease);
    }

    pointer(cell, buttons) {
      if (cell) this.cell = cell;
      this.buttons = buttons;
      this.push(Pointer, 0, this.cell.row, this.cell.col, buttons);
    }

    hangUp() { this.push(HangUp); }

    // keydown/keyup wherever the focus is; IME composition types only what it commits.
    handleKeyEvent(e, field) {
      switch (e.type) {
      case 'keydown':
        if (e.isComposing || e.keyCode === 229) return;
        if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
        if (e.key === 'Escape') {
          e.preventDefault();
          if (!e.repeat) this.escDown();
        } else if (NamedKeys[e.key] !== undefined) {
          e.preventDefault();
          this.push(Key, NamedKeys[e.key]);
        } else if ([...e.key].length === 1) {
          e.preventDefault();
          this.typed(e.key);
        }
        break;
      case 'keyup':
        if (e.key === 'Escape') this.escUp();
        break;
      case 'compositionstart': this.composing = true; break;
      case 'compositionend':
        this.composing = false;
        this.typed(e.data || '');
        field.value = '';
        break;
      case 'input':  // the keys were taken at keydown: the field only hosts the input method
        if (!this.composing) field.value = '';
        break;
      }
    }

    // Mouse, pen and touch alike: the pointer on a cell, a press and a release there.
    handlePointerEvent(e, screen) {
      const bit = e.button === 0 ? 1 : e.button === 2 ? 2 : e.button === 1 ? 4 : 0;
      const cell = screen.cellAt(e.clientX, e.clientY);
      const moved = cell && (cell.row !== this.cell.row || cell.col !== this.cell.col);
      switch (e.type) {
      case 'pointermove':
        if (moved) this.pointer(cell, this.buttons);
        break;
      case 'pointerdown':
        if (!cell) return;
        if (moved) this.pointer(cell, this.buttons);
        this.pointer(cell, this.buttons | bit);
        break;
      case 'pointerup':
      case 'pointercancel':
        if (this.buttons & bit) this.pointer(cell, this.buttons & ~bit);
        break;
      }
    }
  }
  return {Input, keyByte};
})();
