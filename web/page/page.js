// The page around the show: loads the program and the show's data, shows the
// first screen, and gives the program what it asks of a page (Module.page): a
// fresh canvas, the title, the song and its clock, a line of report.
"use strict";

(function () {
  const DATA_FILES = ["Font.fnt", "cube_map.tga", "logo.tga", "bump.tga", "dna.svx", "cubo.svx"];
  const SONG_FILE = "qz_anoth.opus";
  const PAGE_TITLE = "Brevanti";

  const first = document.getElementById("first");
  const stage = document.getElementById("stage");
  const playButton = document.getElementById("play");
  const state = document.getElementById("state");
  const report = document.getElementById("report");

  // ?at=T: the moment T of the show, paused, only the canvas; &play=1 plays on.
  const query = new URLSearchParams(window.location.search);
  const atText = query.get("at");
  const atValue = atText === null ? NaN : Number(atText);
  const moment = atText !== null && atText.trim() !== "" && Number.isFinite(atValue) && atValue >= 0;
  const playOn = moment && query.get("play") === "1";
  if (moment) {
    document.body.classList.add("moment");
    first.hidden = true;
  }

  const reported = [];
  function say(line) {
    reported.push(line);
    report.textContent = reported.join("; ");
    report.hidden = false;
  }
  if (atText !== null && !moment) {
    say("at=" + atText + " is not a show time in seconds; the show starts from its first screen");
  }

  // The song: decoded once, played through one audio context.
  let audio = null;
  let songBuffer = null;
  let songSource = null;
  let songStart = 0; // the context time at which the song's position was songOffset
  let songOffset = 0;

  function audioContext() {
    if (audio === null && (window.AudioContext || window.webkitAudioContext)) {
      const Context = window.AudioContext || window.webkitAudioContext;
      audio = new Context({ latencyHint: "playback" });
    }
    return audio;
  }

  // The time the listener hears now, on the context's clock.
  function heardTime() {
    if (audio.getOutputTimestamp) {
      const stamp = audio.getOutputTimestamp();
      if (stamp.contextTime > 0 && stamp.performanceTime > 0) {
        return stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
      }
    }
    return audio.currentTime - (audio.outputLatency || 0);
  }

  const page = {
    say: say,
    newCanvas() {
      const old = document.getElementById("canvas");
      const canvas = document.createElement("canvas");
      canvas.id = "canvas";
      canvas.width = 640;
      canvas.height = 480;
      canvas.addEventListener("webglcontextlost", (event) => event.preventDefault());
      old.replaceWith(canvas);
      Module.canvas = canvas;
    },
    showCanvas() {
      first.hidden = true;
      stage.hidden = false;
    },
    momentReady() {
      document.title = "ready " + atText;
    },
    showEnded() {
      stopSong();
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      }
      stage.hidden = true;
      document.body.classList.remove("moment");
      first.hidden = false;
      document.title = PAGE_TITLE;
      state.textContent = "";
      playButton.disabled = false;
      playButton.focus();
    },
    // A paused moment plays nothing, so it needs no sound to be silent.
    soundAvailable() {
      return (moment && !playOn) || audioContext() !== null;
    },
    // The show names its module; the page plays that module's rendering.
    songLoaded(name) {
      return songBuffer !== null && name.replace(/^.*\//, "").replace(/\.it$/, ".opus") === SONG_FILE;
    },
    startSong(offset) {
      stopSong();
      if (songBuffer === null || audio === null) {
        return;
      }
      songSource = audio.createBufferSource();
      songSource.buffer = songBuffer;
      songSource.connect(audio.destination);
      songStart = audio.currentTime;
      songOffset = offset;
      if (offset < songBuffer.duration) {
        songSource.start(songStart, offset);
      }
    },
    stopSong: stopSong,
    // The song's position as heard, or -1 while its clock stands (no song, or
    // an audio output that does not run).
    songPosition() {
      if (songSource === null || audio === null || audio.state !== "running") {
        return -1;
      }
      return Math.max(0, heardTime() - songStart) + songOffset;
    },
  };

  function stopSong() {
    if (songSource !== null) {
      try {
        songSource.stop();
      } catch (e) {
        // never started: the offset was past the song's end
      }
      songSource.disconnect();
      songSource = null;
    }
  }

  // For tests and the curious: the show's time and the audio clock.
  window.brevanti = {
    showTime: () => (Module._brevanti_show_time ? Module._brevanti_show_time() : 0),
    frame: () => (Module._brevanti_frame ? Module._brevanti_frame() : -1),
    playing: () => (Module._brevanti_is_playing ? Module._brevanti_is_playing() !== 0 : false),
    audioTime: () => (audio !== null ? audio.currentTime : -1),
    audioState: () => (audio !== null ? audio.state : "none"),
    reported: () => reported.slice(),
  };

  // The data files: each one fetched on its own, so that one missing leaves only
  // its piece out, as on the desktop.
  function fetchFile(name) {
    return fetch("data/" + name).then((response) => {
      if (!response.ok) {
        throw new Error("data/" + name + " (" + response.status + " " + response.statusText + ")");
      }
      return response.arrayBuffer();
    }).catch((error) => {
      throw error instanceof Error && error.message.startsWith("data/")
        ? error
        : new Error("data/" + name + " (" + error + ")");
    });
  }

  const dataLoads = DATA_FILES.map((name) =>
    fetchFile(name).then((bytes) => ({ name, bytes }), (error) => ({ name, error })));

  // Decoding needs no running context: an offline one decodes at 48 kHz, the
  // rate the song was rendered at.
  const songLoad = fetchFile(SONG_FILE).then((bytes) => {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    const decoder = new Offline(2, 48000, 48000);
    return decoder.decodeAudioData(bytes).catch(() => {
      throw new Error("data/" + SONG_FILE + " (not a song the browser can decode)");
    });
  }).then((buffer) => { songBuffer = buffer; }, (error) => ({ error }));

  const programLoad = new Promise((resolve, reject) => {
    window.Module = {
      page: page,
      canvas: document.getElementById("canvas"),
      print: (line) => console.log(line),
      // What the show says on standard error is what it could not use.
      printErr: (line) => {
        console.warn(line);
        say(line.replace(/^brevanti: /, ""));
      },
      onRuntimeInitialized: resolve,
      onAbort: (what) => reject(new Error("the program stopped: " + what)),
    };
    const script = document.createElement("script");
    script.src = "brevanti.js";
    script.onerror = () => reject(new Error("brevanti.js could not be loaded"));
    document.body.appendChild(script);
  });

  function installData(loads) {
    const FS = Module.FS;
    FS.mkdir("/data");
    const missing = [];
    for (const load of loads) {
      if (load.error) {
        missing.push(load.error.message);
      } else {
        FS.writeFile("/data/" + load.name, new Uint8Array(load.bytes));
      }
    }
    FS.chdir("/");
    return missing;
  }

  function start(atSeconds) {
    Module._brevanti_play(moment ? 1 : 0, atSeconds, playOn ? 1 : 0);
  }

  Promise.all([programLoad, Promise.all(dataLoads), songLoad]).then(([, loads, song]) => {
    const missing = installData(loads);
    if (song && song.error) {
      missing.push(song.error.message);
    }
    if (missing.length > 0) {
      say("could not load " + missing.join(", "));
    }
    if (moment) {
      if (playOn) {
        audioContext();
      }
      start(atValue);
      return;
    }
    state.textContent = "";
    playButton.disabled = false;
    playButton.focus();
  }, (error) => {
    state.textContent = "";
    say(error.message);
  });

  playButton.addEventListener("click", () => {
    playButton.disabled = true;
    state.textContent = "Preparing\u2026";
    // Sound may only start from a gesture: the context is made or resumed here.
    const context = audioContext();
    const resumed = context !== null && context.state !== "running" ? context.resume() : Promise.resolve();
    resumed.catch(() => {}).then(() => {
      // Let the page paint its state before the textures are made.
      requestAnimationFrame(() => setTimeout(() => start(0), 0));
    });
  });

  function toggleFullscreen() {
    if (stage.hidden) {
      return;
    }
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }
  window.addEventListener("keydown", (event) => {
    if ((event.key === "f" || event.key === "F") && !event.ctrlKey && !event.altKey && !event.metaKey) {
      toggleFullscreen();
    }
  });
  stage.addEventListener("dblclick", toggleFullscreen);

  document.title = PAGE_TITLE;
})();
