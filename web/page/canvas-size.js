// The canvas's size while the show plays: the window's device pixels (its CSS
// size times devicePixelRatio), which the show fills with its 4:3 frame at that
// scale between black bars. Where the browser cannot draw 60 frames a second at
// that size, the size steps down (never below the frame's own 640 x 480); the
// show's frames keep their time meanwhile, only fewer of them are drawn.
"use strict";

window.BrevantiCanvasSize = function (stage, module) {
  const FRAME_WIDTH = 640;
  const FRAME_HEIGHT = 480;
  const STEP = 0.75; // each step down draws this share of the pixels across
  const MEASURE_MS = 2000; // frames are counted over this long
  const SETTLE_MS = 1000; // after a start or a change of size, not counted
  const LOW_RATE = 54; // drawn frames a second below which the size steps down

  let playing = false;
  let factor = 1;
  let drawable = [FRAME_WIDTH, FRAME_HEIGHT];
  let countFrom = 0;
  let counted = 0;
  let seenRatio = 1;

  function deviceSize() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, stage.clientWidth || window.innerWidth);
    const height = Math.max(1, stage.clientHeight || window.innerHeight);
    return [Math.round(width * ratio), Math.round(height * ratio)];
  }

  // The frame's scale in a drawable: the largest at which it fits.
  function frameScale(size) {
    return Math.min(size[0] / FRAME_WIDTH, size[1] / FRAME_HEIGHT);
  }

  function wanted() {
    const full = deviceSize();
    // Never below 1x: a window smaller than the frame gets the frame's own pixels.
    const least = 1 / frameScale(full);
    const f = Math.max(factor, least);
    return [Math.round(full[0] * f), Math.round(full[1] * f)];
  }

  function apply() {
    seenRatio = window.devicePixelRatio || 1;
    const size = wanted();
    countFrom = performance.now() + SETTLE_MS;
    counted = 0;
    if (size[0] === drawable[0] && size[1] === drawable[1]) {
      return;
    }
    drawable = size;
    const Module = module();
    if (playing && Module && Module._brevanti_resize) {
      Module._brevanti_resize(size[0], size[1]);
    }
  }

  const observer = window.ResizeObserver ? new ResizeObserver(() => playing && apply()) : null;
  window.addEventListener("resize", () => playing && apply());

  return {
    // The show starts: the size it will be made at.
    start() {
      playing = true;
      factor = 1;
      seenRatio = window.devicePixelRatio || 1;
      drawable = wanted();
      countFrom = performance.now() + SETTLE_MS;
      counted = 0;
      if (observer !== null) {
        observer.observe(stage);
      }
    },
    stop() {
      playing = false;
      if (observer !== null) {
        observer.disconnect();
      }
    },
    // What the program makes its canvas at.
    drawable: () => drawable,
    frameDrawn() {
      if (!playing) {
        return;
      }
      // A window moved to a screen of another pixel density changes its ratio
      // without always telling of a resize.
      if ((window.devicePixelRatio || 1) !== seenRatio) {
        apply();
        return;
      }
      const now = performance.now();
      if (now < countFrom) {
        return;
      }
      ++counted;
      const elapsed = now - countFrom;
      if (elapsed < MEASURE_MS) {
        return;
      }
      const rate = (counted * 1000) / elapsed;
      if (rate < LOW_RATE && frameScale(drawable) > 1.001) {
        factor *= STEP;
        apply();
      } else {
        countFrom = now;
        counted = 0;
      }
    },
    describe() {
      const canvas = document.getElementById("canvas");
      const full = deviceSize();
      return {
        width: canvas.width, height: canvas.height, device: full,
        cssWidth: canvas.clientWidth, cssHeight: canvas.clientHeight,
        ratio: window.devicePixelRatio || 1, lowered: playing && factor < 1,
        scale: frameScale([canvas.width, canvas.height]),
      };
    },
  };
};
