// The song and its heard clock: the decoded rendering of the show's module,
// played through one audio context, and the position the listener hears now.
// The show's clock follows that position while it runs; while it does not (no
// sound yet, or none at all) the show runs on the page's own clock, and a song
// asked for meanwhile starts in step with it once the sound does.
"use strict";

window.BrevantiSong = function (say, unsay) {
  const SOUND_WAIT_MS = 1500; // how long a gesture waits for the sound to start
  const NO_SOUND = "no sound: the browser's sound output did not start, the show plays silently";
  const CLICK_FOR_SOUND = "click for sound";

  let audio = null;
  let buffer = null;
  let source = null;
  let startContextTime = 0; // the context time at which the song's position was startOffset
  let startOffset = 0;
  let floor = 0; // the least position the song gives
  let gestured = false;
  // A song asked for while the sound does not run: its offset then, on the page clock.
  let asked = null;
  let waitingLine = null;

  // The context's clock smoothed between its updates, which come in blocks of
  // several milliseconds (tens in some engines): the context time and the page
  // time when it was last seen to move.
  let seenContextTime = -1;
  let seenAt = 0;

  function context() {
    if (audio === null && (window.AudioContext || window.webkitAudioContext)) {
      const Context = window.AudioContext || window.webkitAudioContext;
      try {
        audio = new Context({ latencyHint: "playback" });
      } catch (e) {
        audio = new Context();
      }
      audio.onstatechange = () => {
        if (audio.state === "running") {
          startAsked();
        }
      };
    }
    return audio;
  }

  function running() {
    return audio !== null && audio.state === "running";
  }

  function latency() {
    return (audio.outputLatency || 0) + (audio.baseLatency || 0);
  }

  // The context time the listener hears now: the context's own time less its
  // output latency, smoothed between the context's updates. An output timestamp
  // refines it only when it is on the page's time base and fresh, and never puts
  // the heard time later than the latency allows: one engine gives a timestamp on
  // another time base, another one that leaves the latency out.
  function heardContextTime() {
    const now = performance.now();
    const current = audio.currentTime;
    if (current !== seenContextTime) {
      seenContextTime = current;
      seenAt = now;
    }
    // Between updates the clock moves on with the page, but never further than
    // a long block: an output that stalls stops it.
    const since = Math.min((now - seenAt) / 1000, 0.1);
    const byLatency = current + since - latency();
    if (audio.getOutputTimestamp) {
      const stamp = audio.getOutputTimestamp();
      const age = (now - stamp.performanceTime) / 1000;
      if (stamp.performanceTime > 0 && stamp.contextTime > 0 && age > -0.005 && age < 0.25 &&
          stamp.contextTime <= current + 0.005 && stamp.contextTime > current - 1) {
        return Math.min(stamp.contextTime + age, byLatency);
      }
    }
    return byLatency;
  }

  function startAsked() {
    if (asked === null || !running() || buffer === null) {
      return;
    }
    // A song asked for while its clock ran on the page's joins it where it is.
    const late = (performance.now() - asked.at) / 1000;
    const offset = asked.offset + late;
    asked = null;
    if (waitingLine !== null) {
      unsay(waitingLine);
      waitingLine = null;
    }
    source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    // A song that starts with the show holds the show until its start is heard;
    // one that joins a running show starts that much further on, so that what is
    // heard continues the page clock's position.
    const lead = late > 0.05 ? latency() : 0;
    startContextTime = audio.currentTime;
    startOffset = offset + lead;
    floor = offset;
    seenContextTime = -1;
    if (startOffset < buffer.duration) {
      source.start(startContextTime, startOffset);
    }
  }

  function stop() {
    asked = null;
    if (source !== null) {
      try {
        source.stop();
      } catch (e) {
        // never started: the offset was past the song's end
      }
      source.disconnect();
      source = null;
    }
  }

  return {
    context: context,
    running: running,
    loaded: () => buffer !== null,
    setBuffer(decoded) {
      buffer = decoded;
    },
    // Resumes the context from a gesture; settles true once it runs, or false
    // after a short wait (or at once when the browser has no Web Audio).
    resumeFromGesture() {
      const made = context();
      gestured = true;
      if (made === null) {
        return Promise.resolve(false);
      }
      if (made.state === "running") {
        return Promise.resolve(true);
      }
      const resumed = made.resume().then(() => made.state === "running", () => false);
      const waited = new Promise((resolve) => setTimeout(() => resolve(false), SOUND_WAIT_MS));
      return Promise.race([resumed, waited]).then((runs) => {
        // A click asked for the sound and it did not come: say why it is silent.
        if (!runs && waitingLine === CLICK_FOR_SOUND) {
          unsay(waitingLine);
          waitingLine = NO_SOUND;
          say(waitingLine);
        }
        return runs;
      });
    },
    // The show starts its song at offset seconds: now if the sound runs, else
    // once it does, with the page saying why it is silent meanwhile.
    start(offset) {
      stop();
      if (buffer === null) {
        return;
      }
      asked = { offset: offset, at: performance.now() };
      if (running()) {
        startAsked();
        return;
      }
      waitingLine = audio === null ? NO_SOUND.replace(/the browser's .* start/, "this browser has no Web Audio")
        : audio.state === "suspended" && !gestured ? CLICK_FOR_SOUND : NO_SOUND;
      say(waitingLine);
    },
    stop: stop,
    // The song's position as heard, or -1 while no song is heard.
    position() {
      if (source === null || !running()) {
        return -1;
      }
      return Math.max(floor, heardContextTime() - startContextTime + startOffset);
    },
    // For tests: the context, and where the song started on its clock.
    state: () => (audio !== null ? audio.state : "none"),
    clockParts() {
      if (audio === null) {
        return null;
      }
      const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : {};
      return { now: performance.now(), currentTime: audio.currentTime,
        outputLatency: audio.outputLatency, baseLatency: audio.baseLatency,
        stampContextTime: stamp.contextTime, stampPerformanceTime: stamp.performanceTime };
    },
    contextTime: () => (audio !== null ? audio.currentTime : -1),
    started: () => (source !== null
      ? { contextTime: startContextTime, offset: startOffset, latency: latency() } : null),
  };
};
