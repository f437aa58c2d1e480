// SPDX-License-Identifier: MIT
// The cues through Web Audio: the square wave the speaker played, at the tone the program
// sets and for as long as it holds it. Browsers start sound only after a gesture.
'use strict';
/* exported TvkSound */

const TvkSound = (() => {
  const Volume = 0.08;
  const EdgeSeconds = 0.004;  // a short ramp at each change, so no note clicks
  const BellHz = 2000, BellSeconds = 0.1;

  class Sound {
    constructor() {
      this.context = null;
      this.muted = false;
      this.hz = 0;
    }

    // On the first key, click or tap.
    start() {
      if (this.context) {
        if (this.context.state === 'suspended') this.context.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.oscillator = this.context.createOscillator();
      this.oscillator.type = 'square';
      this.gain = this.context.createGain();
      this.gain.gain.value = 0;
      this.oscillator.connect(this.gain).connect(this.context.destination);
      this.oscillator.start();
    }

    tone(hz) {
      this.hz = hz;
      if (!this.context) return;
      const t = this.context.currentTime;
      if (hz > 0) this.oscillator.frequency.setValueAtTime(Math.min(hz, 20000), t);
      this.gain.gain.cancelScheduledValues(t);
      this.gain.gain.setTargetAtTime(hz > 0 && !this.muted ? Volume : 0, t, EdgeSeconds);
    }

    bell() {
      if (!this.context || this.muted || this.hz > 0) return;
      this.tone(BellHz);
      setTimeout(() => {
        if (this.hz === BellHz) this.tone(0);
      }, BellSeconds * 1000);
    }

    setMuted(on) {
      this.muted = on;
      this.tone(this.hz);
    }
  }
  return {Sound};
})();
