// SPDX-License-Identifier: MIT
// The emulated screen on a canvas: 80 x 25 cells scaled to the space the page gives it, the
// DOS colours, the blink, the pointer cell, and the 25 rows as text in #screen-text.
'use strict';
/* exported TvkScreen */
/* global TvkFacts */

const TvkScreen = (() => {
  const {Cols, Rows, CellWidth, PcAtCellHeight, Pc98CellHeight, BlinkHalfMs} = TvkFacts;
  const {Blink: FlagBlink, Lead: FlagLead, Trail: FlagTrail} = TvkFacts.CellFlag;
  const UprightStretch = 1.6;
  // System fonts only: the Japanese ones ChromeOS, Windows, macOS, iOS and Android ship.
  const Fonts = '"MS Gothic", "Osaka-Mono", "Hiragino Kaku Gothic ProN", "Hiragino Sans", ' +
      '"Noto Sans Mono CJK JP", "Noto Sans CJK JP", "Yu Gothic", "Meiryo", "Droid Sans Fallback", ' +
      '"VL Gothic", "IPAGothic", monospace';
  // Glyphs drawn as shapes, so that they fill their two cells whatever the font.
  const Shapes = {'\u25a1': 'open', '\u25a0': 'filled'};

  function xterm256(i) {
    const base = [
      '#000000', '#800000', '#008000', '#808000', '#000080', '#800080', '#008080', '#c0c0c0', '#808080', '#ff0000',
      '#00ff00', '#ffff00', '#0000ff', '#ff00ff', '#00ffff', '#ffffff'
    ];
    if (i < 16) return base[i];
    if (i < 232) {
      const level = (v) => (v ? 55 + 40 * v : 0);
      const n = i - 16;
      return `rgb(${level(Math.floor(n / 36))},${level(Math.floor(n / 6) % 6)},${level(n % 6)})`;
    }
    const g = 8 + 10 * (i - 232);
    return `rgb(${g},${g},${g})`;
  }
  const palette = Array.from({length: 256}, (_, i) => xterm256(i));

  class Screen {
    constructor(canvas, textElement) {
      this.canvas = canvas;
      this.text = textElement;
      this.glyphs = new Array(Cols * Rows).fill(' ');
      this.cells = new Uint8Array(Cols * Rows * TvkFacts.CellBytes);
      this.pointerRow = -1;
      // Drawn once a mouse or pen has moved over the page: before that, and on a touch
      // screen, the cell the program parks its pointer on would read like a hint.
      this.pointerShown = false;
      this.pointerCol = -1;
      this.blinkTimer = null;
      this.blinking = 0;  // cells that blink
      // the mirror: a text node a row, so that a change rewrites its rows alone
      this.rowNodes = [];
      textElement.textContent = '';
      for (let r = 0; r < Rows; ++r) {
        if (r) textElement.appendChild(document.createTextNode('\n'));
        this.rowNodes.push(textElement.appendChild(document.createTextNode('')));
      }
      this.cellHeightUnits = PcAtCellHeight;
      // sized at the first update, when the page around it is all there: one layout
      this.cw = 0;
      this.drawn = false;  // nothing to draw before the first update
      new ResizeObserver(() => this.fit()).observe(canvas.parentElement);
    }

    setMachine(pc98) {
      const units = pc98 ? Pc98CellHeight : PcAtCellHeight;
      if (units === this.cellHeightUnits && this.cw) return;
      this.cellHeightUnits = units;
      // before the first screen its first update sizes it: no layout forced while the page's
      // scripts run, which would hold back the module's compile
      if (this.cw) this.fit();
    }

    // The canvas as large as its box allows at the screen's own proportions, in device pixels.
    // A box taller than wide (a phone held upright) gives the rows up to 1.6 times their
    // height, so the text is larger than the width alone allows.
    fit() {
      const box = this.canvas.parentElement.getBoundingClientRect();
      const aspect = (Cols * CellWidth) / (Rows * this.cellHeightUnits);
      let w = box.width, h = w / aspect;
      if (box.height > 0 && h > box.height) {
        h = box.height;
        w = h * aspect;
      } else if (box.height > box.width) {
        h = Math.min(box.height, h * UprightStretch);
      }
      w = Math.max(Math.floor(w), Cols);
      h = Math.max(Math.floor(h), Rows);
      const dpr = window.devicePixelRatio || 1;
      const width = Math.round(w * dpr), height = Math.round(h * dpr);
      // a canvas given its size again is cleared: only a new size is set and drawn
      if (this.cw && this.canvas.style.width === w + 'px' && this.canvas.style.height === h + 'px' &&
          this.canvas.width === width && this.canvas.height === height)
        return;
      this.canvas.style.width = w + 'px';
      this.canvas.style.height = h + 'px';
      this.canvas.width = width;
      this.canvas.height = height;
      this.cw = this.canvas.width / Cols;
      this.ch = this.canvas.height / Rows;
      this.ctx = this.canvas.getContext('2d');
      this.ctx.textBaseline = 'middle';
      this.ctx.textAlign = 'center';
      this.fontSize = null;  // a canvas resized is set up anew
      if (this.drawn) this.drawAll();
    }

    // The cell under a point of the page, or null outside the screen.
    cellAt(clientX, clientY) {
      const r = this.canvas.getBoundingClientRect();
      const col = Math.floor(((clientX - r.left) / r.width) * Cols);
      const row = Math.floor(((clientY - r.top) / r.height) * Rows);
      if (col < 0 || col >= Cols || row < 0 || row >= Rows) return null;
      return {row, col};
    }

    // The cells that changed (tvk_present): their indices, glyphs and CellBytes bytes each.
    update(glyphText, changed, cells, pointerRow, pointerCol) {
      if (!this.cw) this.fit();
      this.drawn = true;
      const glyphs = glyphText.split('\x1f');
      const draw = new Set(), rows = new Set();
      for (let k = 0; k < changed.length; ++k) {
        const i = changed[k];
        const wasBlinking = this.cells[i * 3 + 2] & FlagBlink;
        this.glyphs[i] = glyphs[k];
        this.cells[i * 3] = cells[k * 3];
        this.cells[i * 3 + 1] = cells[k * 3 + 1];
        this.cells[i * 3 + 2] = cells[k * 3 + 2];
        this.blinking += ((cells[k * 3 + 2] & FlagBlink) ? 1 : 0) - (wasBlinking ? 1 : 0);
        draw.add(i);
        rows.add(Math.floor(i / Cols));
      }
      const oldRow = this.pointerRow, oldCol = this.pointerCol;
      this.pointerRow = pointerRow;
      this.pointerCol = pointerCol;
      if (oldRow >= 0) draw.add(oldRow * Cols + oldCol);
      if (pointerRow >= 0) draw.add(pointerRow * Cols + pointerCol);
      const done = new Set();
      for (const i of draw) {
        // a double-byte glyph is drawn once, from its lead half
        const at = (this.cells[i * 3 + 2] & FlagTrail) && i % Cols > 0 ? i - 1 : i;
        if (done.has(at)) continue;
        done.add(at);
        this.drawCell(Math.floor(at / Cols), at % Cols);
      }
      for (const r of rows) {
        const line = this.rowText(r);
        if (this.rowNodes[r].data !== line) this.rowNodes[r].data = line;
      }
      this.scheduleBlink();
    }

    // The text of a row from a column on, by cells (a double-byte glyph stands in its lead cell).
    rowText(r, from = 0) {
      let line = '';
      for (let c = from; c < Cols; ++c) line += this.glyphs[r * Cols + c];
      return line.replace(/ +$/, '');
    }

    showPointer() {
      if (this.pointerShown) return;
      this.pointerShown = true;
      if (this.pointerRow >= 0) this.drawCell(this.pointerRow, this.pointerCol);
    }

    blinkHidden() { return Math.floor(performance.now() / BlinkHalfMs) % 2 === 1; }

    // A timer only while something blinks, at its own changes.
    scheduleBlink() {
      if (!this.blinking || this.blinkTimer !== null) return;
      const wait = BlinkHalfMs - (performance.now() % BlinkHalfMs) + 1;
      this.blinkTimer = setTimeout(() => {
        this.blinkTimer = null;
        for (let i = 0; i < Cols * Rows; ++i)
          if (this.cells[i * 3 + 2] & FlagBlink) this.drawCell(Math.floor(i / Cols), i % Cols);
        this.scheduleBlink();
      }, wait);
    }

    drawAll() {
      for (let r = 0; r < Rows; ++r)
        for (let c = 0; c < Cols; ++c) this.drawCell(r, c);
    }

    inverted(r, c) {
      if (!this.pointerShown || this.pointerRow !== r) return false;
      const pc = this.pointerCol;
      const flags = this.cells[(r * Cols + c) * 3 + 2];
      // a double-byte character is one glyph: the pointer on either half inverts both
      return pc === c || ((flags & FlagLead) && pc === c + 1) || ((flags & FlagTrail) && pc === c - 1);
    }

    drawCell(r, c) {
      const i = r * Cols + c;
      const flags = this.cells[i * 3 + 2];
      if (flags & FlagTrail && c > 0) {
        this.drawCell(r, c - 1);  // the glyph is drawn from its lead half
        return;
      }
      const ctx = this.ctx;
      const wide = (flags & FlagLead) && c + 1 < Cols;
      const span = wide ? 2 : 1;
      const x = Math.round(c * this.cw), y = Math.round(r * this.ch);
      const w = Math.round((c + span) * this.cw) - x, h = Math.round((r + 1) * this.ch) - y;
      const inverse = this.inverted(r, c);
      let fg = palette[this.cells[i * 3]], bg = palette[this.cells[i * 3 + 1]];
      for (let k = 0; k < span; ++k) {
        const x0 = Math.round((c + k) * this.cw), x1 = Math.round((c + k + 1) * this.cw);
        const cellFg = palette[this.cells[(i + k) * 3]], cellBg = palette[this.cells[(i + k) * 3 + 1]];
        ctx.fillStyle = inverse ? cellFg : cellBg;
        ctx.fillRect(x0, y, x1 - x0, h);
      }
      if (inverse) [fg, bg] = [bg, fg];
      const glyph = this.glyphs[i];
      if (!glyph || glyph === ' ' || ((flags & FlagBlink) && this.blinkHidden())) return;
      ctx.fillStyle = fg;
      ctx.strokeStyle = fg;
      const shape = Shapes[glyph];
      if (shape) {
        const side = Math.min(w, h) * 0.78;
        const sx = x + (w - side) / 2, sy = y + (h - side) / 2;
        if (shape === 'filled') {
          ctx.fillRect(sx, sy, side, side);
        } else {
          const line = Math.max(1, Math.round(side / 12));
          ctx.lineWidth = line;
          ctx.strokeRect(sx + line / 2, sy + line / 2, side - line, side - line);
        }
        return;
      }
      // the font is set only when the row's height asks another size: setting it is dear
      const size = Math.round(h * 0.82);
      if (this.fontSize !== size) {
        ctx.font = `${size}px ${Fonts}`;
        this.fontSize = size;
      }
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      ctx.fillText(glyph, x + w / 2, y + h / 2 + h * 0.04, w);  // wider than its cells: narrowed
      ctx.restore();
    }
  }
  return {Screen, Cols, Rows};
})();
