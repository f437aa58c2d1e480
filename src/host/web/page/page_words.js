// SPDX-License-Identifier: MIT
// What the page says to the learner, in Japanese and in English, each with the file it is
// about: the end of a run, a drill that cannot be had, a file that cannot be read.
'use strict';
/* exported TvkWords */

const TvkWords = (() => {
  // How a run ended, as the program tells it: at its closing message completed or given up,
  // else ended before it got there (a file that could not be loaded, the page going away).
  const Ends = {
    'completed': '最後までできました / Drill completed',
    'given-up': '途中でやめました / Drill given up',
    'ended': '終わりました / The drill has ended',
  };

  return {
    end: (outcome) => Ends[outcome] || Ends.ended,
    notADrillName: (name) => `「${name}」は問題ファイルの名前になりません（名前だけで、/ や \\ や . は使えません）/ ` +
        `"${name}" is not a drill's name (a name only, without / \\ or .)`,
    // the names tried, in the order tried
    notBeside: (tried) => `問題ファイル ${tried.join('、')} はこのページと同じ場所にありません / ` +
        `No drill ${tried.join(' or ')} beside this page`,
    cannotLoad: (file, why) =>
        `問題ファイル ${file} を読み込めません（${why}）/ Cannot load the drill ${file} (${why})`,
    cannotRead: (file, why) => `ファイル ${file} を読めません（${why}）/ Cannot read the file ${file} (${why})`,
    cannotStart: (file, why) =>
        `${file} でドリルを始められません（${why}）/ The drill cannot start with ${file} (${why})`,
  };
})();
