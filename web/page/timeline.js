// The show's timeline on the page, as a video player has one: shown when the
// pointer moves over the show, hidden again a moment after it rests (never while
// it drags), the four parts marked along it, the time played filled in and the
// moment on screen as its head. A press on it takes the show to the moment under
// the pointer and a drag shows the frame of every position it passes; on release
// the show and its song go on from there, or a paused moment stays paused.
"use strict";

const timeline = (function () {
  const SHOW_END = 161;
  // The parts' slots of the show's timeline, in seconds; the white flashes lie
  // between them.
  const PARTS = [
    { from: 0, to: 65.3, name: "title" },
    { from: 65.4, to: 81.3, name: "DNA" },
    { from: 81.4, to: 99.0, name: "logo" },
    { from: 99.1, to: 161, name: "cube" },
  ];
  const HIDE_AFTER_MS = 2000;

  let bar = null;
  let played = null;
  let head = null;
  let program = () => ({});
  let hideTimer = 0;
  let dragging = false;
  let playOnRelease = false;
  let positions = 0; // seeks asked by the pointer, for tests and the curious

  function percent(seconds) {
    return (100 * Math.min(Math.max(seconds, 0), SHOW_END) / SHOW_END) + "%";
  }

  function element(className, parent) {
    const made = document.createElement("div");
    made.className = className;
    parent.appendChild(made);
    return made;
  }

  function secondsAt(clientX) {
    const box = bar.getBoundingClientRect();
    const share = box.width > 0 ? (clientX - box.left) / box.width : 0;
    return Math.min(Math.max(share, 0), 1) * SHOW_END;
  }

  function showTime() {
    const p = program();
    return p._brevanti_show_time ? p._brevanti_show_time() : 0;
  }

  function draw() {
    const t = showTime();
    played.style.width = percent(t);
    head.style.left = percent(t);
  }

  // While it is in view the bar follows the show.
  function follow() {
    if (bar === null || bar.hidden) {
      return;
    }
    draw();
    requestAnimationFrame(follow);
  }

  function show() {
    if (bar.hidden) {
      bar.hidden = false;
      requestAnimationFrame(follow);
    }
    clearTimeout(hideTimer);
    if (!dragging) {
      hideTimer = setTimeout(hide, HIDE_AFTER_MS);
    }
  }

  function hide() {
    if (!dragging) {
      bar.hidden = true;
    }
  }

  function seek(clientX) {
    const p = program();
    if (!p._brevanti_seek) {
      return;
    }
    positions += 1;
    p._brevanti_seek(secondsAt(clientX));
    draw();
  }

  function install(stage, getProgram) {
    program = getProgram;
    bar = element("timeline", stage);
    bar.hidden = true;
    for (const part of PARTS) {
      const mark = element("timeline-part", bar);
      mark.style.left = percent(part.from);
      mark.style.width = "calc(" + percent(part.to) + " - " + percent(part.from) + ")";
      mark.title = part.name;
      mark.dataset.part = part.name;
    }
    played = element("timeline-played", bar);
    head = element("timeline-head", bar);

    stage.addEventListener("pointermove", (event) => {
      if (event.pointerType !== "touch") {
        show();
      }
    });
    bar.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      const p = program();
      playOnRelease = p._brevanti_is_playing ? p._brevanti_is_playing() !== 0 : false;
      dragging = true;
      bar.setPointerCapture(event.pointerId);
      show();
      seek(event.clientX);
    });
    bar.addEventListener("pointermove", (event) => {
      if (dragging) {
        seek(event.clientX);
      }
    });
    const release = (event) => {
      if (!dragging) {
        return;
      }
      dragging = false;
      if (bar.hasPointerCapture(event.pointerId)) {
        bar.releasePointerCapture(event.pointerId);
      }
      const p = program();
      if (p._brevanti_release) {
        p._brevanti_release(playOnRelease ? 1 : 0);
      }
      show();
    };
    bar.addEventListener("pointerup", release);
    bar.addEventListener("pointercancel", release);
    // A double click on the bar is two presses on it, not fullscreen.
    bar.addEventListener("dblclick", (event) => event.stopPropagation());
  }

  // The show is over: no bar until the next one moves.
  function reset() {
    if (bar !== null) {
      dragging = false;
      clearTimeout(hideTimer);
      bar.hidden = true;
    }
  }

  function describe() {
    return { shown: bar !== null && !bar.hidden, dragging: dragging, positions: positions };
  }

  return { install: install, reset: reset, describe: describe };
})();
