// SPDX-License-Identifier: MIT
// The calls the web host makes into its page (page.js hands its object in as Module.tvkPage).
mergeInto(LibraryManager.library, {
  tvk_wait__deps: ['$Asyncify'],
  tvk_wait: function(micros) { return Asyncify.handleSleep((wakeUp) => Module.tvkPage.wait(micros, wakeUp)); },
  tvk_take_input: function(events, capacity) {
    const taken = Module.tvkPage.takeInput(capacity);
    for (let i = 0; i < taken.length; ++i) HEAP32[(events >> 2) + i] = taken[i];
    return taken.length;
  },
  // the views into the module's memory are read before the program runs on
  tvk_present: function(glyphs, glyphBytes, changed, cells, count, pointerRow, pointerCol) {
    Module.tvkPage.present(
        UTF8ToString(glyphs, glyphBytes), HEAPU16.subarray(changed >> 1, (changed >> 1) + count),
        HEAPU8.subarray(cells, cells + count * 3 /* CellBytes */), pointerRow, pointerCol);
  },
  tvk_tone: function(hz) { Module.tvkPage.tone(hz); },
  tvk_bell: function() { Module.tvkPage.bell(); },
  tvk_keep_history__deps: ['$FS'],
  tvk_keep_history: function(path, from) {
    const name = UTF8ToString(path);
    Module.tvkPage.keepHistory(name.replace(/^.*\//, ''), FS.readFile(name).subarray(from));
  },
  tvk_ended: function(status) { Module.tvkPage.ended(status); },
  tvk_run_outcome: function(outcome) { Module.tvkPage.closing(outcome === 0 ? 'completed' : 'given-up'); },
  tvk_drill_news: function(
      moment, key, choice, questionsLeft) { Module.tvkPage.news(moment, key, UTF8ToString(choice), questionsLeft); },
});
