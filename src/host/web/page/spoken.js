// SPDX-License-Identifier: MIT
// What a screen reader hears: not the whole screen at every change, but what the drill says
// has happened (a question shown, a pick judged, a question done, the closing message), each
// as one line added to a polite live region.
'use strict';
/* exported TvkSpoken */
/* global TvkFacts */

const TvkSpoken = (() => {
  const {QuestionShown, PickRight, PickWrong, QuestionDone} = TvkFacts.Moment;
  // The drill's screen map: the question area, the closing lines, the status panel.
  const [FirstQuestionRow, LastQuestionRow] = TvkFacts.QuestionRows;
  const FirstClosingRow = LastQuestionRow + 1, LastClosingRow = FirstClosingRow + 1;
  const PanelColumn = 64, PanelRows = 5;
  const Kept = 6;  // lines the region keeps: a screen reader reads only what is added

  // A row as words: blanks named, runs of spaces one.
  const words = (row) => row.replace(/_{2,}/g, ' [空欄 / blank] ').replace(/\s+/g, ' ').trim();
  // Rows as sentences, each ended once.
  const sentences = (rows) => rows.map((r) => (/[。！？.!?]$/.test(r) ? r : r + '。')).join(' ');

  class Spoken {
    // rowText(row, fromColumn): a row of the screen as text, by its cells.
    constructor(region, rowText) {
      this.region = region;
      this.rowText = rowText;
      this.waiting = null;  // what to read off the next screen the program shows
      this.saying = null;  // lines to add once the program's step is done
    }

    // The rows' words from a column on, the empty ones left out.
    lines(from, to, column = 0) {
      const out = [];
      for (let r = from; r <= to; ++r) out.push(words(this.rowText(r, column)));
      return out.filter((line) => line);
    }

    // Added once the program's step is done: a change to the page before the screen is drawn
    // would have the canvas's text wait for the page's style to be worked out again.
    say(text) {
      if (!this.saying) {
        this.saying = [];
        queueMicrotask(() => {
          const lines = this.saying || [];  // none: cleared meanwhile
          this.saying = null;
          for (const t of lines) {
            const line = document.createElement('p');
            line.textContent = t;
            this.region.appendChild(line);
          }
          while (this.region.childElementCount > Kept) this.region.firstElementChild.remove();
        });
      }
      this.saying.push(text);
    }

    // The program's news (tvk_drill_news).
    news(moment, key, choice, questionsLeft) {
      const picked = choice || String.fromCharCode(key);
      switch (moment) {
      case QuestionShown: this.waiting = {questionsLeft}; break;
      case PickRight: this.say(`正解 / Right: ${picked}`); break;
      case PickWrong: this.say(`ちがいます / Wrong: ${picked}`); break;
      case QuestionDone:
        if (questionsLeft > 0) this.say(`残り ${questionsLeft} 問 / Questions left: ${questionsLeft}`);
        break;
      }
    }

    // The run is at its closing message ('completed' or 'given-up').
    closing() { this.waiting = {closing: true}; }

    // A screen is up: what was waiting for it is read off it.
    presented() {
      const waiting = this.waiting;
      if (!waiting) return;
      this.waiting = null;
      if (waiting.closing) {
        this.say(
            sentences([...this.lines(FirstClosingRow, LastClosingRow), ...this.lines(0, PanelRows - 1, PanelColumn)]));
      } else {
        const left = waiting.questionsLeft;
        this.say(
            `問題（残り ${left} 問）/ Question (${left} left): ` +
            sentences(this.lines(FirstQuestionRow, LastQuestionRow)));
      }
    }

    clear() {
      this.waiting = null;
      this.saying = null;
      this.region.textContent = '';
    }
  }
  return {Spoken};
})();
