// The canvas's size while the show plays: the window's device pixels (its CSS
// size times devicePixelRatio), which the show fills with its 4:3 frame at that
// scale between black bars. Where the browser cannot make 60 animation frames a
// second at that size, the size steps down (never below the frame's own
// 640 x 480); once the smaller size has kept up for a while it steps back up,
// one step at a time, never above the device pixels. The show's frames keep
// their time meanwhile, only fewer of them are drawn.
//
// The browser's animation frames are counted, not the show's frames drawn: the
// show draws the frame its clock has reached, and the heard clock moves in
// uneven steps, so on a browser that keeps up one frame in six or so is passed
// over or shown twice (47 to 52 drawn a second at 60 animation frames in
// Chromium). Counted that way a fast machine looked slow and stepped down.
"use strict";

window.BrevantiCanvasSize = function (stage, module) {
  const FRAME_WIDTH = 640;
  const FRAME_HEIGHT = 480;
  const STEP = 0.75; // each step down draws this share of the pixels across
  const MEASURE_MS = 2000; // frames are counted over this long
  const SETTLE_MS = 1000; // after a start or a change of size, not counted
  const GAP_MS = 1000; // a longer wait between animation frames is a hidden tab
  const LOW_RATE = 54; // animation frames a second below which the size steps down
  // A browser that keeps up makes 60 animation frames a second on a 60 Hz
  // screen, give or take one; fewer than one frame in 30 missed over a whole
  // wait is a machine with room to spare, and 4 above the low rate keeps a
  // size that only just holds from being tried again at once.
  const HIGH_RATE = 58;
  // How long a lowered size must keep up before the larger one is tried. A try
  // that fails costs the viewer about 3 s of dropped frames (settle and one
  // count), so the first try comes after some 8 s of smooth picture, and each
  // try the larger size did not hold doubles the wait, up to a minute: a
  // machine that cannot hold it stutters at most once a minute, not every few
  // seconds, while one that was busy for a moment gets a step sharper every 10 s.
  const FIRST_UP_WAIT_MS = 8000;
  const LONGEST_UP_WAIT_MS = 64000;

  let playing = false;
  let steps = 0; // steps down from the device pixels
  let drawable = [FRAME_WIDTH, FRAME_HEIGHT];
  let countFrom = 0;
  let counted = 0;
  let heldFrom = 0; // since when the size has kept up, and its frames since then
  let heldCount = 0;
  let upWait = FIRST_UP_WAIT_MS;
  let cameUp = false; // whether the present size was reached by stepping up
  let stepUps = 0;
  let seenRatio = 1;
  let seenDevice = [0, 0];
  let ticking = 0; // the pending animation frame's request
  let lastTick = 0;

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
    const f = Math.max(Math.pow(STEP, steps), least);
    return [Math.round(full[0] * f), Math.round(full[1] * f)];
  }

  function startCounting() {
    countFrom = performance.now() + SETTLE_MS;
    counted = 0;
    heldFrom = countFrom;
    heldCount = 0;
  }

  // A new window size or pixel ratio: the device pixels again, with the first wait.
  function afresh() {
    seenDevice = deviceSize();
    steps = 0;
    upWait = FIRST_UP_WAIT_MS;
    cameUp = false;
  }

  function apply() {
    seenRatio = window.devicePixelRatio || 1;
    const size = wanted();
    startCounting();
    if (size[0] === drawable[0] && size[1] === drawable[1]) {
      return;
    }
    drawable = size;
    const Module = module();
    if (playing && Module && Module._brevanti_resize) {
      Module._brevanti_resize(size[0], size[1]);
    }
  }

  function stepDown() {
    if (cameUp) {
      upWait = Math.min(upWait * 2, LONGEST_UP_WAIT_MS);
    }
    cameUp = false;
    ++steps;
    apply();
  }

  function stepUp() {
    cameUp = true;
    ++stepUps;
    --steps;
    apply();
  }

  // One animation frame of the browser's while the show plays.
  function tick() {
    ticking = requestAnimationFrame(tick);
    const now = performance.now();
    // A tab in the background gets no animation frames; the gap it leaves says
    // nothing of the size, so counting starts again when it is shown.
    const gap = now - lastTick;
    lastTick = now;
    if (gap > GAP_MS) {
      startCounting();
      return;
    }
    if (now < countFrom) {
      return;
    }
    ++counted;
    ++heldCount;
    const elapsed = now - countFrom;
    if (elapsed < MEASURE_MS) {
      return;
    }
    const rate = (counted * 1000) / elapsed;
    if (rate < LOW_RATE && frameScale(drawable) > 1.001) {
      stepDown();
      return;
    }
    countFrom = now;
    counted = 0;
    const held = now - heldFrom;
    if (steps === 0 || held < upWait) {
      return;
    }
    if ((heldCount * 1000) / held >= HIGH_RATE) {
      stepUp();
    } else {
      heldFrom = now;
      heldCount = 0;
    }
  }

  // Browsers also tell of resizes that change nothing (the observer's first
  // call, for one); those keep the present size and its waits.
  function resized() {
    if (!playing) {
      return;
    }
    seenRatio = window.devicePixelRatio || 1;
    const device = deviceSize();
    if (device[0] !== seenDevice[0] || device[1] !== seenDevice[1]) {
      afresh();
      apply();
    }
  }

  const observer = window.ResizeObserver ? new ResizeObserver(resized) : null;
  window.addEventListener("resize", resized);

  return {
    // The show starts: the size it will be made at.
    start() {
      playing = true;
      afresh();
      stepUps = 0;
      seenRatio = window.devicePixelRatio || 1;
      drawable = wanted();
      startCounting();
      lastTick = performance.now();
      cancelAnimationFrame(ticking);
      ticking = requestAnimationFrame(tick);
      if (observer !== null) {
        observer.observe(stage);
      }
    },
    stop() {
      playing = false;
      cancelAnimationFrame(ticking);
      if (observer !== null) {
        observer.disconnect();
      }
    },
    // What the program makes its canvas at.
    drawable: () => drawable,
    // Each frame the program draws.
    frameDrawn() {
      // A window moved to a screen of another pixel density changes its ratio
      // without always telling of a resize.
      if (playing && (window.devicePixelRatio || 1) !== seenRatio) {
        resized();
      }
    },
    describe() {
      const canvas = document.getElementById("canvas");
      const full = deviceSize();
      return {
        width: canvas.width, height: canvas.height, device: full,
        cssWidth: canvas.clientWidth, cssHeight: canvas.clientHeight,
        ratio: window.devicePixelRatio || 1, lowered: playing && steps > 0,
        scale: frameScale([canvas.width, canvas.height]),
        stepUps: stepUps, upWait: upWait / 1000,
      };
    },
  };
};
