// SPDX-License-Identifier: MIT
// The page: which drill runs with which options, one run of the program at a time, the end
// shown with a way to start again, and the history panel.
'use strict';
/* global createTvk, TvkFacts, TvkHistory, TvkHold, TvkInput, TvkPack, TvkScorm, TvkScreen, TvkSound, TvkSpoken,
   TvkWords */

(() => {
  const $ = (id) => document.getElementById(id);
  const screen = new TvkScreen.Screen($('screen'), $('screen-text'));
  const spoken = new TvkSpoken.Spoken($('spoken'), () => $('screen-text').textContent.split('\n'));
  const sound = new TvkSound.Sound();
  const keys = $('keys');
  let run = null;  // {input, ended}
  let drill = null;  // {name, bytes} or null for the bundled sample
  // in a course's lesson the learner's history is the one the course keeps
  const inCourse = TvkScorm.connect();
  const store = inCourse ? TvkScorm.history : TvkHistory;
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
  function refreshHistory() {
    let runs = 0;
    try {
      const bytes = store.read();
      for (const b of bytes)
        if (b === 0x0a) ++runs;
      $('history-count').textContent = String(runs);
      $('download').disabled = bytes.length === 0;
    } catch {
      $('history-count').textContent = '?';
    }
  }
  $('download').addEventListener('click', () => {
    const blob = new Blob([store.read()], {type: 'application/octet-stream'});
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = TvkFacts.HistoryFile;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  });
  $('import').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    try {
      const n = store.importRecords(new Uint8Array(await file.arrayBuffer()));
      say(`学習履歴に ${n} 件を加えました / ${n} records added to the history.`);
    } catch (err) {
      say('学習履歴に書けません / The history cannot be written: ' + err.message);
    }
    refreshHistory();
  });
  // tvk-log's view, from tvk-log's own code in the module, run without the drill
  $('show-history').addEventListener('click', async () => {
    const m = await createTvk({noInitialRun: true, print: say, printErr: say});
    const log = store.read();
    const file = '/drill/' + TvkFacts.HistoryFile;
    m.FS.writeFile(file, log);
    $('history-view').textContent = m.ccall('tvk_history_view', 'string', ['string'], [file]);
    $('history-view').hidden = false;
  });
  $('clear').addEventListener('click', () => {
    if (!confirm('学習履歴をすべて消しますか？ / Delete the whole history?')) return;
    store.clear();
    $('history-view').hidden = true;
    refreshHistory();
  });

  // ---- one run of the program ----
  function start() {
    if (run && !run.ended) run.input.hangUp();  // a completed run still records its end
    $('end').hidden = true;
    $('messages').textContent = '';
    const input = new TvkInput.Input();
    const thisRun = {input, ended: false};
    run = thisRun;
    const pc98 = $('machine').value === 'pc98';
    screen.setMachine(pc98);
    const name = drill ? drill.name : TvkFacts.SampleFile.replace(/\.TK$/, '');
    $('drill-name').textContent = name + '.TK';
    const page = {
      wait: (micros, wakeUp) => input.wait(micros, wakeUp),
      takeInput: (capacity) => input.take(capacity),
      present: (glyphs, cells, row, col) => {
        if (run !== thisRun) return;
        screen.update(glyphs, cells, row, col);
        spoken.presented();
      },
      news: (moment, key, choice, questionsLeft) => {
        if (run === thisRun) spoken.news(moment, key, choice, questionsLeft);
      },
      // the program says the run is at its closing message: 'completed' or 'given-up'
      closing: (outcome) => {
        thisRun.outcome = outcome;
        if (run === thisRun) spoken.closing();
      },
      tone: (hz) => sound.tone(hz),
      bell: () => sound.bell(),
      keepHistory: (bytes) => {
        try {
          store.append(bytes);
        } catch (e) {
          say('学習履歴を保存できません / The history cannot be saved in this browser: ' + e.message);
        }
        TvkScorm.reportRun(bytes);
        refreshHistory();
      },
      ended: (status) => {
        thisRun.ended = true;
        sound.tone(0);
        if (run !== thisRun) return;
        $('end-words').textContent = TvkWords.end(thisRun.outcome || 'ended');
        spoken.say($('end-words').textContent);
        $('end').hidden = false;
        document.body.dataset.exitStatus = String(status);
      },
    };
    delete document.body.dataset.exitStatus;
    spoken.clear();
    createTvk({
      arguments: drillArguments(name),
      tvkPage: page,
      print: say,
      printErr: say,
      preRun: [(m) => {
        m.ENV.TVK_MACHINE = pc98 ? 'pc98' : 'at';
        if (drill) m.FS.writeFile('/drill/' + name + '.TK', drill.bytes);
        const log = store.read();
        if (log.length) m.FS.writeFile('/drill/' + TvkFacts.HistoryFile, log);
        m.FS.chdir('/drill');
      }],
    }).catch((e) => say(TvkWords.cannotStart(name + '.TK', String(e))));
    keys.focus({preventScroll: true});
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
  // The tab closing or reloading: the run ends as a hang-up would end it, now.
  window.addEventListener('pagehide', () => {
    if (current()) current().hangUp();
    TvkScorm.finish();
  });
  // A phone may discard a tab left in the background with no pagehide: a run that is done and
  // only waits at its closing message ends when the page is hidden, so its record is kept.
  const Completed = 'おめでとう！';
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && current() && $('screen-text').textContent.includes(Completed))
      current().hangUp();
  });

  readParams();
  store.persist();
  refreshHistory();
  window.addEventListener('storage', refreshHistory);
  (async () => {
    if (params.get('drill')) {
      if (!(await loadNamed(params.get('drill')))) return;
    } else if (pack.length) {
      drill = pack[0];
    }
    start();
  })();
})();
