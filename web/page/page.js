// The page around the show: loads the program and the show's data, shows the
// first screen, and gives the program what it asks of a page (Module.page): a
// fresh canvas, the title, the song and its clock, a line of report. The one-file
// page (brevanti.html) carries the program, data and song inside itself
// (window.BREVANTI_FILES); the served page downloads them.
"use strict";

(function () {
  const DATA_FILES = ["Font.fnt", "cube_map.tga", "logo.tga", "bump.tga", "dna.svx", "cubo.svx"];
  const SONG_FILE = "qz_anoth.opus";
  const PAGE_TITLE = "Brevanti";
  const SHOW_END_SECONDS = 161;
  const FRAME_WIDTH = 640;
  const FRAME_HEIGHT = 480;

  const first = document.getElementById("first");
  const stage = document.getElementById("stage");
  const playButton = document.getElementById("play");
  const state = document.getElementById("state");
  const report = document.getElementById("report");
  const keys = document.getElementById("keys");
  const embedded = window.BREVANTI_FILES || null;

  // What the page says at its foot: one line, its pieces joined.
  const reported = [];
  function showReport() {
    report.textContent = reported.join("; ");
    report.hidden = reported.length === 0;
  }
  function say(line) {
    reported.push(line);
    showReport();
  }
  function unsay(line) {
    const at = reported.indexOf(line);
    if (at >= 0) {
      reported.splice(at, 1);
      showReport();
    }
  }

  // ?at=T: the moment T of the show, paused, only the canvas; &play=1 plays on.
  const query = new URLSearchParams(window.location.search);
  const atText = query.get("at");
  const atValue = atText === null ? NaN : Number(atText);
  const atIsTime = atText !== null && atText.trim() !== "" && Number.isFinite(atValue) && atValue >= 0;
  const moment = atIsTime && atValue <= SHOW_END_SECONDS;
  const playOn = moment && query.get("play") === "1";
  // &fit=1: the moment in the whole window, at its device pixels, as Play shows it.
  const fit = moment && query.get("fit") === "1";
  if (moment) {
    document.body.classList.toggle("moment", !fit);
    first.hidden = true;
  } else if (atIsTime) {
    say("at=" + atText + ": the show ends at " + SHOW_END_SECONDS + " s; it starts from its first screen");
  } else if (atText !== null) {
    say("at=" + atText + " is not a show time in seconds; the show starts from its first screen");
  }

  // A keyboard's line of keys, or a touch screen's gestures.
  if (window.matchMedia && window.matchMedia("(hover: none) and (pointer: coarse)").matches) {
    keys.textContent = "A tap plays, a double tap toggles fullscreen.";
  }

  function canDrawWebGl() {
    try {
      const probe = document.createElement("canvas");
      return !!(window.WebGLRenderingContext &&
        (probe.getContext("webgl") || probe.getContext("experimental-webgl")));
    } catch (e) {
      return false;
    }
  }

  const song = window.BrevantiSong(say, unsay);
  const size = window.BrevantiCanvasSize(stage, () => Module);

  const page = {
    say: say,
    newCanvas() {
      const old = document.getElementById("canvas");
      const canvas = document.createElement("canvas");
      canvas.id = "canvas";
      canvas.width = FRAME_WIDTH;
      canvas.height = FRAME_HEIGHT;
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
      timeline.reset();
      size.stop();
      song.stop();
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
    // A paused moment plays nothing; otherwise a show without sound plays on the
    // page's clock and the page says why it is silent.
    soundAvailable: () => true,
    // The show names its module; the page plays that module's rendering.
    songLoaded(name) {
      return song.loaded() && name.replace(/^.*\//, "").replace(/\.it$/, ".opus") === SONG_FILE;
    },
    startSong: (offset) => song.start(offset),
    stopSong: () => song.stop(),
    songPosition: () => song.position(),
    // The size the show's canvas is made at, and each frame drawn on it.
    drawableSize: () => size.drawable(),
    frameDrawn: () => size.frameDrawn(),
  };

  // For tests and the curious: the show's time, its frame and the audio clock.
  let programReady = false;
  const program = () => (programReady ? window.Module : {});
  window.brevanti = {
    showTime: () => (program()._brevanti_show_time ? program()._brevanti_show_time() : 0),
    frame: () => (program()._brevanti_frame ? program()._brevanti_frame() : -1),
    playing: () => (program()._brevanti_is_playing ? program()._brevanti_is_playing() !== 0 : false),
    audioTime: () => song.contextTime(),
    audioState: () => song.state(),
    song: () => song.started(),
    audioClock: () => song.clockParts(),
    canvas: () => size.describe(),
    timeline: () => timeline.describe(),
    reported: () => reported.slice(),
  };

  // A file the page needs: from inside the one-file page, or downloaded. A
  // download that fails names the file and what the server or browser said.
  function fetchFile(path) {
    if (embedded !== null) {
      return embedded[path] !== undefined ? Promise.resolve(decodeBase64(embedded[path]))
        : Promise.reject(new Error(path + " (not in this page)"));
    }
    return fetch(path).then((response) => {
      if (!response.ok) {
        throw new Error(path + " (" + response.status + " " + response.statusText + ")");
      }
      return response.arrayBuffer();
    }, (error) => {
      throw new Error(path + " (" + (error && error.message ? error.message : error) + ")");
    });
  }

  function decodeBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) {
      bytes[i] = raw.charCodeAt(i);
    }
    return bytes.buffer;
  }

  function runScript(text) {
    const script = document.createElement("script");
    script.textContent = text;
    document.body.appendChild(script);
  }

  // Decoding needs no running context: an offline one decodes at 48 kHz, the
  // rate the song was rendered at.
  function loadSong() {
    return fetchFile("data/" + SONG_FILE).then((bytes) => {
      const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (!Offline) {
        throw new Error("data/" + SONG_FILE + " (this browser has no Web Audio)");
      }
      const decoder = new Offline(2, 48000, 48000);
      return new Promise((resolve, reject) => {
        const failed = () => reject(new Error("data/" + SONG_FILE + " (not a song the browser can decode)"));
        const decoding = decoder.decodeAudioData(bytes, resolve, failed);
        if (decoding && decoding.catch) {
          decoding.catch(failed);
        }
      });
    }).then((buffer) => { song.setBuffer(buffer); }, (error) => ({ error }));
  }

  // The program: its code downloaded by the page, so that a missing file is
  // named with its status, then its script run.
  function loadProgram() {
    const code = fetchFile("brevanti.wasm");
    const script = embedded !== null ? Promise.resolve(null) : fetchFile("brevanti.js");
    return Promise.all([code, script]).then(([wasm, scriptBytes]) => new Promise((resolve, reject) => {
      window.Module = {
        page: page,
        canvas: document.getElementById("canvas"),
        wasmBinary: wasm,
        print: (line) => console.log(line),
        // What the show says on standard error is what it could not use.
        printErr: (line) => {
          console.warn(line);
          say(line.replace(/^brevanti: /, ""));
        },
        onRuntimeInitialized: () => {
          programReady = true;
          resolve();
        },
        onAbort: () => reject(new Error("the program brevanti.wasm could not be started in this browser")),
      };
      runScript(embedded !== null ? embedded["brevanti.js"] : new TextDecoder().decode(scriptBytes));
    }), (error) => {
      throw new Error("could not download " + error.message);
    });
  }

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
    if (!moment || fit) {
      size.start();
    }
    Module._brevanti_play(moment ? 1 : 0, atSeconds, playOn ? 1 : 0);
  }

  function load() {
    const dataLoads = DATA_FILES.map((name) =>
      fetchFile("data/" + name).then((bytes) => ({ name, bytes }), (error) => ({ name, error })));
    Promise.all([loadProgram(), Promise.all(dataLoads), loadSong()]).then(([, loads, songLoad]) => {
      const missing = installData(loads);
      if (songLoad && songLoad.error) {
        missing.push(songLoad.error.message);
      }
      if (missing.length > 0) {
        say("could not load " + missing.join(", "));
      }
      if (moment) {
        if (playOn) {
          song.context();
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
  }

  function play() {
    if (playButton.disabled) {
      return;
    }
    playButton.disabled = true;
    state.textContent = "Preparing\u2026";
    // Sound may only start from a gesture: the context is made or resumed here,
    // and the show starts once it runs or after a short wait without it.
    song.resumeFromGesture().then(() => {
      // Let the page paint its state before the textures are made.
      requestAnimationFrame(() => setTimeout(() => start(0), 0));
    });
  }

  function toggleFullscreen() {
    if (stage.hidden) {
      return;
    }
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      const enter = stage.requestFullscreen || stage.webkitRequestFullscreen;
      if (enter) {
        const entering = enter.call(stage);
        if (entering && entering.catch) {
          entering.catch(() => {});
        }
      }
    }
  }

  timeline.install(stage, program);
  playButton.addEventListener("click", play);
  // On a touch screen the whole first screen is the Play control.
  first.addEventListener("touchend", (event) => {
    if (!playButton.disabled && event.target !== playButton) {
      event.preventDefault();
      play();
    }
  });
  window.addEventListener("keydown", (event) => {
    if ((event.key === "f" || event.key === "F") && !event.ctrlKey && !event.altKey && !event.metaKey) {
      toggleFullscreen();
    }
  });
  stage.addEventListener("dblclick", toggleFullscreen);
  // Two taps in quick succession: touch screens give no double click reliably.
  let lastTap = 0;
  stage.addEventListener("touchend", (event) => {
    const now = performance.now();
    if (now - lastTap < 350) {
      event.preventDefault();
      lastTap = 0;
      toggleFullscreen();
    } else {
      lastTap = now;
    }
  });
  // A show playing on from the address without a gesture is silent until a
  // click or tap lets the sound start; the song then joins it in step.
  for (const gesture of ["click", "touchend"]) {
    window.addEventListener(gesture, () => {
      if (playOn && !song.running()) {
        song.resumeFromGesture();
      }
    });
  }

  document.title = PAGE_TITLE;
  if (window.location.protocol === "file:" && embedded === null) {
    state.textContent = "";
    say("opened from a file, this page cannot load the show: open brevanti.html instead, or serve this folder");
  } else if (!canDrawWebGl()) {
    state.textContent = "";
    say("this browser cannot draw WebGL, which the show needs");
  } else {
    load();
  }
})();
