// SPDX-License-Identifier: MIT
// The page: which drill runs with which options, one run of the program at a time, the end
// shown with a way to start again, and the history panel.
'use strict';
/* global createTvk, tvkModule, TvkFacts, TvkHistoryTools, TvkHold, TvkInput, TvkLearner, TvkPack, TvkScorm, TvkScreen,
   TvkSound, TvkSpoken, TvkStore, TvkWords */

(() => {
  const $ = (id) => document.getElementById(id);
  const screen = new TvkScreen.Screen($('screen'), $('screen-text'));
  const spoken = new TvkSpoken.Spoken($('spoken'), (row, column) => screen.rowText(row, column));
  const sound = new TvkSound.Sound();
  const keys = $('keys');
  let run = null;  // {input, ended}
  let storeKnown = false;  // whether a record can be kept is known (TvkStore.open)
  let drill = null;  // {name, bytes} or null for the bundled sample
  // in a course's lesson the learner's history is the one the course keeps
  const inCourse = TvkScorm.connect();
  // drilllog.dat where the course keeps it, else in the browser; any other file in the browser
  const History = TvkFacts.HistoryFile;
  const Questions = TvkFacts.QuestionFile;  // beside the history: each run's questions
  // In a course nothing is kept in the browser: the question file beside the course's history
  // lives with the page, for this visit.
  const visit = new Map();
  const inVisit = (file) => inCourse && file !== History;
  const files = {
    read(file) {
      if (inCourse && file === History) return TvkScorm.history.read();
      return inVisit(file) ? visit.get(file) || new Uint8Array(0) : TvkStore.read(file);
    },
    append(file, bytes) {
      if (inVisit(file)) {
        const old = files.read(file);
        const joined = new Uint8Array(old.length + bytes.length);
        joined.set(old);
        joined.set(bytes, old.length);
        visit.set(file, joined);
        return true;
      }
      if (!inCourse) return TvkStore.append(file, bytes);
      TvkScorm.history.append(bytes);
      return true;
    },
    clear(file) {
      if (inCourse && file === History) return TvkScorm.history.clear();
      return inVisit(file) ? visit.delete(file) : TvkStore.clear(file);
    },
    names: () => [...new Set([...TvkStore.files(), ...(inCourse ? [History, ...visit.keys()] : [])])],
  };
  if (inCourse) {
    $('import').closest('label').hidden = true;
    $('history-where').textContent = 'この履歴はコースに保存されます。/ This history is kept by the course.';
  }

  // ---- options: the form, the address (?machine=pc98&N=6&drill=NAME) ----
  const params = new URLSearchParams(location.search);
  const Options = ['A', 'N', 'S'];
  function readParams() {
    if (params.get('machine') === 'pc98') $('machine').value = 'pc98';
    for (const o of Options)
      if (params.get(o)) $('opt-' + o).value = params.get(o).slice(0, 1);
    if (params.get('B') !== null) $('opt-B').checked = params.get('B') === '1';
  }
  function drillArguments(name) {
    const args = [name];
    for (const o of Options) {
      const v = $('opt-' + o).value;
      if (v) args.push('-' + o + v);
    }
    if (!$('opt-B').checked) args.push('-B0');
    return args;
  }
  function writeParams() {
    const p = new URLSearchParams();
    if (params.get('drill')) p.set('drill', params.get('drill'));
    if ($('machine').value === 'pc98') p.set('machine', 'pc98');
    for (const o of Options)
      if ($('opt-' + o).value) p.set(o, $('opt-' + o).value);
    if (!$('opt-B').checked) p.set('B', '0');
    const q = p.toString();
    history.replaceState(null, '', q ? '?' + q : location.pathname);
  }

  // ---- messages ----
  function say(text) {
    const line = document.createElement('div');
    line.textContent = text;
    $('messages').appendChild(line);
  }

  // ---- the history panel ----
  let counted = 0;  // refreshes asked: only the last one's count is shown
  let leaving = false;  // the page on its way out: no tvk-log loaded for a count none will see
  async function refreshHistory() {
    const bytes = files.read(History);
    $('download').disabled = bytes.length === 0;
    $('download-questions').disabled = files.read(Questions).length === 0;
    if (leaving) return;
    const asked = ++counted;
    let runs = '?';  // tvk-log's module not loaded (the page going as it loads, say): no count
    try {
      runs = String(bytes.length ? await TvkHistoryTools.runs(bytes) : 0);
    } catch {
      // the count stays unknown
    }
    if (asked === counted) $('history-count').textContent = runs;
  }
  function saveFile(file) {
    const blob = new Blob([files.read(file)], {type: 'application/octet-stream'});
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = TvkLearner.fileName(file);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  // Pressed at the closing message: the closing wait ends first, as a key would end it, so the
  // run's record is kept before the history is saved, added to or cleared.
  function endClosingWait() {
    if (!run || run.ended || !run.outcome) return Promise.resolve();
    run.input.push(0, 13);
    return run.done;
  }
  // One file a click: a browser may ask before a page's second download at once, and a learner
  // who says no there loses the file without knowing.
  for (const [button, file] of [['download', History], ['download-questions', Questions]]) {
    $(button).addEventListener('click', async () => {
      await endClosingWait();
      saveFile(file);
    });
  }
  $('save-run').addEventListener('click', () => saveFile(History));
  $('save-run-questions').addEventListener('click', () => saveFile(Questions));
  let importReady = Promise.resolve();
  $('import').addEventListener('click', () => {
    importReady = endClosingWait();
  });
  $('import').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    await importReady;
    await endClosingWait();  // a file handed in without a click
    // a history or a question file, as its lines are
    const got = await TvkHistoryTools.importFile(file.name, new Uint8Array(await file.arrayBuffer()));
    for (const line of got.report.split('\n'))
      if (line) say(`${file.name}: ${line}`);
    if (got.added && !files.append(got.file, got.records)) tellRefusal();
    refreshHistory();
  });
  // tvk-log's view, from tvk-log's own code in the module, run without the drill
  // and its question view, each question by its text where the drill is one the page has
  $('show-history').addEventListener('click', async () => {
    let text = await TvkHistoryTools.view(History, files.read(History));
    const questions = files.read(Questions);
    if (questions.length) {
      const drills = [...pack, ...(drill ? [drill] : [])];
      text += '\n' + await TvkHistoryTools.questionView(Questions, questions, drills);
    }
    $('history-view').textContent = text;
    $('history-view').hidden = false;
  });
  $('clear').addEventListener('click', async () => {
    await endClosingWait();
    if (!confirm('学習履歴と問題ごとの記録をすべて消しますか？ / Delete the whole history and the question results?'))
      return;
    files.clear(History);
    files.clear(Questions);
    $('history-view').hidden = true;
    refreshHistory();
  });

  // ---- storage the browser refuses ----
  const Refusals = {
    blocked: 'このブラウザはこのページにデータの保存を許していません（サイトのデータがブロックされています） / ' +
        'this browser does not let the page keep data (site data is blocked)',
    full: 'ブラウザの保存領域がいっぱいです / the browser\'s storage is full',
  };
  // Said before the first question, as the terminal names a history folder it cannot write.
  function tellRefusal() {
    const refusal = TvkStore.refused();
    if (!refusal) return;
    const notice = $('storage-notice');
    notice.textContent = 'この回の学習の記録はブラウザに保存できません: ' + Refusals[refusal.why] + '。' +
        '終わったら「この回の記録をダウンロード」と「この回の問題ごとの記録」で保存してください。 / ' +
        'This run\'s record cannot be kept in the browser: ' + Refusals[refusal.why].split(' / ')[1] + '. ' +
        'When the drill ends, save it with "Download this run\'s record" and "This run\'s question results".';
    notice.hidden = false;
    document.body.dataset.storage = refusal.why;
  }

  // ---- one run of the program ----
  function start() {
    if (run && !run.ended) run.input.hangUp();  // a completed run still records its end
    $('end').hidden = true;
    $('messages').textContent = '';
    const input = new TvkInput.Input();
    let finished;
    const thisRun = {
      input,
      ended: false,
      outcome: null,
      done: new Promise((r) => {
        finished = r;
      })
    };
    run = thisRun;
    // What the run's first screen does not need waits until it is shown: the focus, which lays
    // the page out (from where it is now, unless the learner has moved it meanwhile), and the
    // history's count, whose reader loads then.
    let firstFrame = true;
    const focusFrom = document.activeElement;
    const afterFirstFrame = () => {
      if (run !== thisRun) return;
      if (document.activeElement === focusFrom) keys.focus({preventScroll: true});
      if (!counted) refreshHistory();
    };
    const pc98 = $('machine').value === 'pc98';
    screen.setMachine(pc98);
    const name = drill ? drill.name : TvkFacts.SampleFile.replace(/\.TK$/, '');
    $('drill-name').textContent = name + '.TK';
    const page = {
      // nothing after the first screen until the page knows whether a record can be kept
      wait: (micros, wakeUp) =>
          storeKnown ? input.wait(micros, wakeUp) : storeOpened.then(() => input.wait(micros, wakeUp)),
      takeInput: (capacity) => input.take(capacity),
      present: (glyphs, changed, cells, row, col) => {
        if (run !== thisRun) return;
        screen.update(glyphs, changed, cells, row, col);
        if (firstFrame) {
          firstFrame = false;
          requestAnimationFrame(() => setTimeout(afterFirstFrame));
        }
        spoken.presented();
      },
      news: (moment, key, choice, questionsLeft) => {
        if (run === thisRun) spoken.news(moment, key, choice, questionsLeft);
      },
      // the program says the run is at its closing message: 'completed' or 'given-up'
      closing: (outcome) => {
        thisRun.outcome = outcome;
        if (run !== thisRun) return;
        spoken.closing();
        window.addEventListener('beforeunload', endAtClosing);
        document.body.dataset.runOutcome = outcome;
        if (outcome === 'completed') {
          $('download').disabled = false;  // the record comes with the download
          $('download-questions').disabled = false;
        }
      },
      tone: (hz) => sound.tone(hz),
      bell: () => sound.bell(),
      keepHistory: (file, bytes) => {
        if (!files.append(file, bytes)) tellRefusal();
        if (file === History) TvkScorm.reportRun(bytes);
        refreshHistory();
      },
      ended: (status) => {
        thisRun.ended = true;
        sound.tone(0);
        finished();
        if (run !== thisRun) return;
        window.removeEventListener('beforeunload', endAtClosing);
        $('end-words').textContent = TvkWords.end(thisRun.outcome || 'ended');
        spoken.say($('end-words').textContent);
        $('save-run').hidden = TvkStore.heldCount(History) === 0;
        $('save-run-questions').hidden = TvkStore.heldCount(Questions) === 0;
        $('end').hidden = false;
        document.body.dataset.runOutcome = thisRun.outcome || 'ended';
        document.body.dataset.exitStatus = String(status);
      },
    };
    delete document.body.dataset.exitStatus;
    delete document.body.dataset.runOutcome;
    spoken.clear();
    const cannotStart = (e) => say(TvkWords.cannotStart(name + '.TK', String(e)));
    createTvk({
      arguments: drillArguments(name),
      tvkPage: page,
      print: say,
      printErr: say,
      // the served page's module, compiled as the page loaded (module_fetch.js)
      instantiateWasm: typeof tvkModule === 'undefined' ?
          undefined :
          (imports, receive) => {
            tvkModule
                .then(
                    (module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
                .catch(cannotStart);
            return {};
          },
      preRun: [(m) => {
        m.ENV.TVK_MACHINE = pc98 ? 'pc98' : 'at';
        if (drill) m.FS.writeFile('/drill/' + name + '.TK', drill.bytes);
        for (const file of files.names()) {
          const bytes = files.read(file);
          if (bytes.length) m.FS.writeFile('/drill/' + file, bytes);
        }
        m.FS.chdir('/drill');
      }],
    }).catch(cannotStart);
  }

  // A name for the drill as the program takes it: the file's own name (Japanese too) without
  // its extension, with nothing in it that the program could take for a path or an option.
  function drillName(fileName) {
    const base = fileName.replace(/\.[^.]*$/, '').replace(/[\p{Cc}/\\]/gu, '_').replace(/^-/, '_');
    return base || 'DRILL';
  }
  async function loadFile(file) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      say(TvkWords.cannotRead(file.name, e.message));
      return;
    }
    drill = {name: drillName(file.name), bytes};
    params.delete('drill');
    writeParams();
    start();
  }
  $('drill-file').addEventListener('change', (e) => {
    if (e.target.files[0]) loadFile(e.target.files[0]);
    e.target.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files[0]) loadFile(e.dataTransfer.files[0]);
  });

  // A class page (tvk-pack) carries its drills: a list to pick from.
  const pack = TvkPack.drills();
  if (pack.length) {
    for (const [i, d] of pack.entries())
      $('pack').add(new Option(d.title ? `${d.name}  ${d.title}` : d.name, String(i)));
    $('pack-box').hidden = false;
    $('pack').addEventListener('change', () => {
      drill = pack[Number($('pack').value)];
      params.set('drill', drill.name);
      writeParams();
      start();
    });
  }

  // ?drill=NAME (or NAME.TK): one of the class page's drills, or the file beside the page;
  // a name only, never a path elsewhere. As the terminal program does for case, the name as
  // given first, then in capitals: a server that minds case finds RENSYU00.TK for rensyu00.
  const Extension = /\.tk$/i;
  const isDrillName = (name) => /^[\p{L}\p{N}_\- ]+$/u.test(name);
  function namesToTry(name) {
    const base = name.replace(Extension, '');
    const names = [Extension.test(name) ? name : base + '.TK', base + '.TK', base.toUpperCase() + '.TK'];
    return [...new Set(names)];
  }
  async function loadNamed(given) {
    const base = given.replace(Extension, '');
    const packed = pack.findIndex((d) => d.name.toUpperCase() === base.toUpperCase());
    if (packed >= 0) {
      drill = pack[packed];
      $('pack').value = String(packed);
      return true;
    }
    if (!isDrillName(base)) {
      say(TvkWords.notADrillName(given));
      return false;
    }
    const tried = namesToTry(given);
    for (const file of tried) {
      let reply;
      try {
        reply = await fetch(encodeURIComponent(file));
      } catch (e) {
        say(TvkWords.cannotLoad(file, e.message));
        return false;
      }
      if (reply.status === 404) continue;
      if (!reply.ok) {
        say(TvkWords.cannotLoad(file, 'HTTP ' + reply.status));
        return false;
      }
      drill = {name: file.replace(Extension, ''), bytes: new Uint8Array(await reply.arrayBuffer())};
      return true;
    }
    say(TvkWords.notBeside(tried));
    return false;
  }

  // ---- controls ----
  $('again').addEventListener('click', start);
  $('apply').addEventListener('click', () => {
    writeParams();
    start();
  });
  $('mute').addEventListener('change', (e) => sound.setMuted(e.target.checked));
  const current = () => run && !run.ended ? run.input : null;
  const relay = {
    escDown: () => current() && current().escDown(),
    escUp: () => current() && current().escUp(),
  };
  // ESC on a touch screen sits beside the digits: only a hold gives up, never a tap.
  TvkHold.attach($('esc'), {
    onHeld: relay.escDown,
    onRelease: relay.escUp,
    onTap: () => TvkHold.hint($('esc-hint'), '長押しでやめます / Hold to give up'),
  });
  $('enter').addEventListener('click', () => current() && current().push(0, 13));
  // keys for the questions whose choices are lines of text, where the pointer picks nothing
  for (let d = 1; d <= 9; ++d) {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = 'key-' + d;
    b.textContent = String(d);
    b.addEventListener('click', () => current() && current().push(0, 48 + d));
    $('digits').appendChild(b);
  }

  // Keys reach the drill wherever the focus is, but in the page's own form fields.
  const formField = (t) => t !== keys && t.closest && t.closest('input, select, textarea, button');
  for (const type of ['keydown', 'keyup', 'compositionstart', 'compositionend', 'input']) {
    window.addEventListener(type, (e) => {
      if (formField(e.target) || !current()) return;
      current().handleKeyEvent(e, keys);
    }, true);
  }
  const canvas = $('screen');
  for (const type of ['pointermove', 'pointerdown']) {
    window.addEventListener(type, (e) => {
      if (e.pointerType === 'mouse' || e.pointerType === 'pen') screen.showPointer();
    }, true);
  }
  // The drill has the keys while the screen has the focus; a learner at the keyboard sees it
  // on the screen's edge, as on every control (one who taps or clicks needs no ring).
  let byKeyboard = false;
  const showFocus = () => $('screen-box').classList.toggle('focused', byKeyboard && document.activeElement === keys);
  window.addEventListener('keydown', () => {
    byKeyboard = true;
    showFocus();
  }, true);
  window.addEventListener('pointerdown', () => {
    byKeyboard = false;
    showFocus();
  }, true);
  keys.addEventListener('focus', showFocus);
  keys.addEventListener('blur', () => $('screen-box').classList.remove('focused'));
  for (const type of ['pointermove', 'pointerdown', 'pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => {
      if (type === 'pointerdown') {
        e.preventDefault();
        keys.focus({preventScroll: true});
      }
      if (current()) current().handlePointerEvent(e, screen);
    });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, () => sound.start(), true);
  window.addEventListener('blur', relay.escUp);
  // The tab closing or reloading: the run ends as a hang-up would end it, now. At the closing
  // message that is at beforeunload, which every engine lets run to its end: Firefox stops a
  // closing tab's script a few milliseconds into pagehide, before the program has written the
  // record. (Only while a run waits there: a page with no such listener stays in the back and
  // forward cache.)
  function endAtClosing() {
    if (!current() || !run.outcome) return;
    leaving = true;
    current().hangUp();
    leaving = false;
  }
  window.addEventListener('pagehide', () => {
    if (current()) current().hangUp();
    TvkScorm.finish();
  });
  // A phone may discard a tab left in the background with no pagehide: a run that is done and
  // only waits at its closing message (the program has said so) ends when the page is hidden,
  // so its record is kept; a run hidden before its close goes on.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && current() && run.outcome) current().hangUp();
  });

  readParams();
  TvkLearner.attach($('learner'), () => keys.focus({preventScroll: true}));
  window.addEventListener('storage', refreshHistory);
  // The probe write now, before the run reads its files; the room the browser says is left
  // comes while the first screen is drawn.
  const storeOpened = TvkStore.open().then(() => {
    storeKnown = true;
    tellRefusal();
    TvkStore.persist();
  });
  (async () => {
    if (params.get('drill')) {
      if (!(await loadNamed(params.get('drill')))) return;
    } else if (pack.length) {
      drill = pack[0];
    }
    start();
  })();
})();
