// SPDX-License-Identifier: MIT
// The learner's name: asked once beside the drill (never in a dialog, never holding it up),
// optional, kept on the device, shown and changeable; it names the downloads
// (drilllog-NAME.dat), so a teacher knows whose file is whose.
'use strict';
/* exported TvkLearner */

const TvkLearner = (() => {
  const Key = 'tvk:learner';
  let name = '';
  let asked = false;
  try {
    const kept = JSON.parse(localStorage.getItem(Key) || 'null');
    if (kept) ({name, asked} = {name: String(kept.name || ''), asked: true});
  } catch {
    // storage refused or garbled: asked again, kept for this visit only
  }

  // A name as a part of a file name: no path separators, control or format characters, nor
  // the characters Windows refuses; Japanese kept as it is.
  function fileSafe(text) {
    return text.normalize('NFC')
        .replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}/\\:*?"<>|]/gu, '')
        .replace(/\s+/g, ' ')
        .trim()
        .replace(/^\.+/, '')
        .slice(0, 60)
        .trim();
  }

  // "drilllog.dat" for "山田" is "drilllog-山田.dat"; without a name the file's own name.
  function fileName(file) {
    const safe = fileSafe(name);
    if (!safe) return file;
    const dot = file.lastIndexOf('.');
    return dot > 0 ? `${file.slice(0, dot)}-${safe}${file.slice(dot)}` : `${file}-${safe}`;
  }

  function keep() {
    try {
      localStorage.setItem(Key, JSON.stringify({name}));
    } catch {
      // kept for this visit only
    }
  }

  // The field in the page: open while never asked, else the name shown with a way to change it.
  function attach(box, done) {
    const field = box.querySelector('#learner-name');
    const ask = box.querySelector('#learner-ask');
    const shown = box.querySelector('#learner-shown');
    const show = (asking) => {
      ask.hidden = !asking;
      shown.hidden = asking;
      box.querySelector('#learner-value').textContent = name || '（なし / none）';
      field.value = name;
    };
    const save = () => {
      name = field.value.trim().slice(0, 100);
      asked = true;
      keep();
      show(false);
      done();
    };
    box.querySelector('#learner-save').addEventListener('click', save);
    field.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        save();
      }
    });
    box.querySelector('#learner-later').addEventListener('click', () => {
      asked = true;
      keep();
      show(false);
      done();
    });
    box.querySelector('#learner-change').addEventListener('click', () => {
      show(true);
      field.focus();
    });
    show(!asked);
  }

  return {attach, fileName, fileSafe, name: () => name};
})();
