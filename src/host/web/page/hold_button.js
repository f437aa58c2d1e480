// SPDX-License-Identifier: MIT
// A button that acts only once held: a fill grows across it while it is held, and a tap
// (let go before the fill is full) does nothing but say that it wants holding.
'use strict';
/* exported TvkHold */
/* global TvkFacts */

const TvkHold = (() => {
  // as long as the drill may go without looking for a held ESC (page_facts.cpp)
  const HoldMs = Math.round((TvkFacts.EscHoldFrames * 1000) / TvkFacts.FramesPerSecond);
  const HintMs = 2000;

  // onHeld() once the hold is long enough, onRelease() when a hold that acted ends, onTap()
  // for a press let go too soon.
  function attach(button, {onHeld, onRelease, onTap}) {
    button.style.setProperty('--hold-ms', HoldMs + 'ms');
    let timer = null, acted = false, pointer = null;
    const begin = (e) => {
      if (pointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      e.preventDefault();
      pointer = e.pointerId;
      button.setPointerCapture?.(e.pointerId);
      acted = false;
      button.classList.add('holding');
      timer = setTimeout(() => {
        timer = null;
        acted = true;
        button.classList.add('held');
        onHeld();
      }, HoldMs);
    };
    const end = (e) => {
      if (pointer === null || (e && e.pointerId !== undefined && e.pointerId !== pointer)) return;
      pointer = null;
      button.classList.remove('holding', 'held');
      if (timer !== null) {
        clearTimeout(timer);
        timer = null;
        onTap();
      } else if (acted) {
        onRelease();
      }
    };
    button.addEventListener('pointerdown', begin);
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, end);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('blur', () => end());
  }

  // Says "hold" in the element for a moment.
  function hint(element, text) {
    element.textContent = text;
    element.hidden = false;
    clearTimeout(element.hintTimer);
    element.hintTimer = setTimeout(() => {
      element.hidden = true;
    }, HintMs);
  }

  return {attach, hint, HoldMs};
})();
