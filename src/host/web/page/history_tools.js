// SPDX-License-Identifier: MIT
// tvk-log's reading of a history, from tvk-log's own code in its module: the view, the
// per-question view, the count of runs, the records an imported file adds. One instance of the
// module, loaded and started when first asked and kept; its files live in its own /history
// folder.
'use strict';
/* exported TvkHistoryTools */
/* global createTvkLog */

const TvkHistoryTools = (() => {
  // tvk_log.js beside the page (the one-file page's own module has tvk-log's functions)
  function load() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'tvk_log.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('tvk_log.js'));
      document.head.appendChild(script);
    });
  }

  let tools = null;
  function module() {
    if (!tools) {
      const started = typeof createTvkLog === 'undefined' ? load() : Promise.resolve();
      tools = started.then(() => createTvkLog({noInitialRun: true, print: () => {}, printErr: () => {}}))
                  .then((m) => {
                    m.FS.mkdir('/history');
                    m.FS.chdir('/history');
                    return m;
                  })
                  .catch((e) => {
                    tools = null;  // asked again, loaded again
                    throw e;
                  });
    }
    return tools;
  }

  // The runs of a history's bytes, as tvk-log counts them (a damaged line is none).
  async function runs(bytes) {
    const m = await module();
    m.FS.writeFile('count.dat', bytes);
    return m.ccall('tvk_history_runs', 'number', ['string'], ['count.dat']);
  }

  // tvk-log's view of the history, the file named as the learner knows it.
  async function view(fileName, bytes) {
    const m = await module();
    m.FS.writeFile(fileName, bytes);
    const text = m.ccall('tvk_history_view', 'string', ['string'], [fileName]);
    m.FS.unlink(fileName);
    return text;
  }

  // tvk-log's question view of a question file, each drill's questions shown by their text
  // where one of `drills` ({name, bytes}: the problem files the page has) or the module's own
  // sample is its problem file: put beside the question file for the call.
  async function questionView(fileName, bytes, drills) {
    const m = await module();
    const beside = drills.map((d) => ({file: d.name + '.TK', bytes: d.bytes}));
    if (m.FS.analyzePath('/drill').exists) {
      for (const f of m.FS.readdir('/drill'))
        if (/\.tk$/i.test(f)) beside.push({file: f, bytes: m.FS.readFile('/drill/' + f)});
    }
    const written = [];
    for (const d of beside) {
      if (written.includes(d.file)) continue;
      m.FS.writeFile(d.file, d.bytes);
      written.push(d.file);
    }
    m.FS.writeFile(fileName, bytes);
    const text = m.ccall('tvk_question_view', 'string', ['string'], [fileName]);
    for (const file of [...written, fileName]) m.FS.unlink(file);
    return text;
  }

  // The records of an imported file that can join the learner's files: {file, records, added,
  // report}, file the one they join (the history or the question file, as the file holds), the
  // report naming the lines left out by the file's own name.
  async function importFile(fileName, bytes) {
    const m = await module();
    m.FS.writeFile('import.in', bytes);
    const text =
        m.ccall('tvk_history_import', 'string', ['string', 'string', 'string'], ['import.in', fileName, 'import.out']);
    const records = m.FS.readFile('import.out');
    m.FS.unlink('import.in');
    m.FS.unlink('import.out');
    const at = text.indexOf('\n');
    const [file, added] = text.slice(0, at).split(' ');
    return {file, records, added: Number(added), report: text.slice(at + 1)};
  }

  return {runs, view, questionView, importFile};
})();
