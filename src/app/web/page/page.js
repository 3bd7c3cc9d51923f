// The page around the game: the program's options from the address's parameters, the saved progress in
// the browser's IndexedDB, sound from the first touch, full screen, and what the page learns of the run
// (window.seasonsRun) for tests and tools.
"use strict";

(function () {
  const SAVE_DIR = "/seasons-run";   // the data folder: the preference store and the log
  const INPUT_FILE = "/input/script.input";
  const params = new URLSearchParams(location.search);

  // What the page knows of the run. Tests wait on these.
  const run = {
    scene: null,          // the scene loaded last
    scenes: [],           // every scene loaded, in order
    finalReport: null,    // the report when the run ended (with quit-after)
    exitCode: null,
    errors: [],           // error lines the program wrote, and problems of the page
    saveProblem: null,    // why progress cannot be kept in this browser, if it cannot
    frameTimes: [],       // milliseconds of the game's work in each frame, the last few thousand
    savesSynced: 0,       // times the saved progress reached IndexedDB
    saving: false,        // whether a write to IndexedDB is under way or waiting
    firstFrameAt: null,   // milliseconds from the navigation to the first frame shown
    sceneAt: {},          // and to the first frame of each scene (first load)
    report() {            // the report of the run now, as an object
      return JSON.parse(Module.UTF8ToString(Module._seasons_report_json()));
    },
  };
  window.seasonsRun = run;

  const messageBox = document.getElementById("message");
  function showMessage(text, warning) {
    messageBox.textContent = text;
    messageBox.classList.toggle("warning", !!warning);
    messageBox.hidden = false;
  }

  // ---- The program's options from the address: ?scene=Level11&input=solutions/Level11.input&fixed-dt=...

  // A script must be a file of this site below the page's own folder: the address is outside input, and
  // it may not lead the page anywhere else.
  function inputUrl(value) {
    let url;
    try {
      url = new URL(value, location.href);
    } catch (e) {
      return null;
    }
    const folder = new URL(".", location.href);
    if (url.origin !== location.origin || !url.pathname.startsWith(folder.pathname) ||
        /(^|\/)\.\.(\/|$)|%2e%2e/i.test(value) || url.pathname.endsWith("/")) {
      return null;
    }
    return url;
  }

  const args = [];
  const problems = [];
  let renderer = null;
  const valued = {"scene": "--scene", "fixed-dt": "--fixed-dt", "language": "--language", "ads": "--ads",
                  "quit-after": "--quit-after"};
  const flags = {"mute": "--mute", "autoplay": "--autoplay"};
  for (const [name, value] of params) {
    if (name in valued) {
      args.push(valued[name], value);
    } else if (name in flags) {
      if (value === "" || value === "1" || value === "true") args.push(flags[name]);
    } else if (name === "renderer" && /^[a-z0-9]+$/.test(value)) {
      renderer = value; // SDL's renderer by name, as SDL_RENDER_DRIVER picks it on the desktop
    } else if (name !== "input" && name !== "report") {
      problems.push("unknown parameter '" + name + "'");
    }
  }
  let script = null;
  if (params.has("input")) {
    script = inputUrl(params.get("input"));
    if (script) {
      args.push("--input", INPUT_FILE);
    } else {
      problems.push("input: '" + params.get("input") + "' is not a file below this page");
    }
  }
  args.push("--data-dir", SAVE_DIR);
  const wantReport = params.has("report") && params.get("report") !== "0";

  // ---- Language: the browser's list, read as the desktop reads LANGUAGE (the first one the game knows).

  const languages = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                       : [navigator.language || "en"]);
  const languageList = languages.map((l) => l.replace("-", "_")).join(":");
  const turnText = {tr: "Oynamak için telefonunu yan çevir"};
  const firstKnown = languages.map((l) => l.slice(0, 2).toLowerCase()).find((l) => l === "en" || l === "tr");
  if (firstKnown && turnText[firstKnown]) {
    document.getElementById("turn-text").textContent = turnText[firstKnown];
    document.documentElement.lang = firstKnown;
  }

  // ---- Sound: browsers keep a page's audio suspended until the player first touches it.

  const audioContexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Original = window[name];
    if (typeof Original !== "function") continue;
    window[name] = function (...a) {
      const context = new Original(...a);
      audioContexts.push(context);
      return context;
    };
    window[name].prototype = Original.prototype;
  }
  function wakeSound() {
    for (const context of audioContexts) {
      if (context.state === "suspended") context.resume();
    }
  }
  // touchend, not touchstart: browsers count a touch as the player's only once it ends.
  for (const type of ["pointerup", "touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, wakeSound, {capture: true, passive: true});
  }

  // ---- Full screen, landscape where the browser allows it.

  const fullscreenButton = document.getElementById("fullscreen");
  const root = document.documentElement;
  if (!(root.requestFullscreen || root.webkitRequestFullscreen)) {
    fullscreenButton.hidden = true;
  }
  fullscreenButton.addEventListener("click", () => {
    const request = root.requestFullscreen ? root.requestFullscreen() : root.webkitRequestFullscreen();
    Promise.resolve(request).then(() => {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
    }).catch(() => {});
    document.getElementById("canvas").focus();
  });

  // ---- Saved progress: the data folder is kept in IndexedDB and written back after each commit.

  let syncing = false;
  let syncAgain = false;
  let savedStamp = 0;
  function saveProblem(what, error) {
    if (run.saveProblem) return; // said once
    run.saveProblem = what + ": " + (error && error.message ? error.message : error);
    console.warn("Seasons Run: " + run.saveProblem);
    showMessage("Progress cannot be saved in this browser (" + what + "); the game plays on without it.",
                true);
    setTimeout(() => { messageBox.hidden = true; }, 8000);
  }
  function syncSaves() {
    if (run.saveProblem) return;
    run.saving = true;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        run.saving = false;
        saveProblem("saving failed", error);
        return;
      }
      run.savesSynced++;
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      } else {
        run.saving = false;
      }
    });
  }
  // The store commits at the end of a frame; its file's time tells that it did.
  function storeStamp() {
    try {
      return FS.stat(SAVE_DIR + "/prefs.db").mtime.getTime();
    } catch (e) {
      return 0;
    }
  }
  function afterFrame() {
    const stamp = storeStamp();
    if (stamp !== savedStamp) {
      savedStamp = stamp;
      syncSaves();
    }
  }
  // A tab put away may be closed without another word (phones do): what is not written yet goes now.
  const saveBeforeLeaving = () => { if (storeStamp() !== savedStamp) syncSaves(); };
  window.addEventListener("pagehide", saveBeforeLeaving);
  document.addEventListener("visibilitychange", () => { if (document.hidden) saveBeforeLeaving(); });

  // ---- The program.

  const loadingText = document.getElementById("loading-text");
  let sceneShown = null; // a scene that loaded in this frame, which the frame shows
  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    // The program's standard error: its log, whose error lines (and a refused start) are errors here too.
    printErr: (text) => {
      if (/^(error: |seasons-run: )/.test(text)) {
        run.errors.push(text);
        console.error(text);
      } else {
        console.log(text);
      }
    },
    setStatus: (text) => {
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      loadingText.textContent = m ? "Loading… " + Math.round((100 * m[1]) / m[3]) + " %" : "Loading…";
    },
    preRun: [() => {
      ENV.LANGUAGE = languageList;
      if (renderer) ENV.SDL_RENDER_DRIVER = renderer;
      FS.mkdir(SAVE_DIR);
      try {
        FS.mount(IDBFS, {}, SAVE_DIR);
      } catch (e) {
        saveProblem("no IndexedDB", e);
      }
      addRunDependency("saves");
      FS.syncfs(true, (error) => {
        if (error) saveProblem("no saved progress could be read", error);
        savedStamp = storeStamp();
        removeRunDependency("saves");
      });
      if (scriptText !== null) {
        FS.mkdir("/input");
        FS.writeFile(INPUT_FILE, scriptText);
      }
    }],
    onRuntimeInitialized: () => {
      document.getElementById("loading").hidden = true;
    },
    postRun: [() => {
      if (!Module.loopStarted && run.exitCode === null) {
        // The program stopped before its first frame: its error line says why.
        run.exitCode = 2;
        showMessage(run.errors.join("\n") || "The game could not start.");
      }
    }],
    onLoopStarted: () => { Module.loopStarted = true; },
    onSceneLoaded: (name) => {
      run.scene = name;
      run.scenes.push(name);
      // The button would cover the level's top bar: full screen is chosen in the menus.
      document.body.classList.toggle("playing", /^(Level\d\d|TutorialScene)$/.test(name));
      sceneShown = name;
    },
    onFrameTimed: (milliseconds) => {
      const now = performance.now();
      if (run.firstFrameAt === null) run.firstFrameAt = now;
      if (sceneShown && !(sceneShown in run.sceneAt)) run.sceneAt[sceneShown] = now;
      sceneShown = null;
      if (run.frameTimes.length >= 7200) run.frameTimes.splice(0, 3600);
      run.frameTimes.push(milliseconds);
      afterFrame();
    },
    onReport: (json, exitCode) => {
      run.finalReport = JSON.parse(json);
      run.exitCode = exitCode;
      afterFrame();
      if (wantReport) {
        const pre = document.createElement("pre");
        pre.id = "report";
        pre.hidden = true;
        pre.textContent = json;
        document.body.appendChild(pre);
      }
      window.dispatchEvent(new CustomEvent("seasons-run-report", {detail: run.finalReport}));
    },
  };
  window.addEventListener("error", (e) => run.errors.push(String(e.message || e)));

  // The program starts once its script is here; nothing starts with an address that makes no sense.
  let scriptText = null;
  function startProgram() {
    const element = document.createElement("script");
    element.src = "seasons-run.js";
    document.body.appendChild(element);
  }
  function refuse(lines) {
    run.errors.push(...lines);
    run.exitCode = 2;
    document.getElementById("loading").hidden = true;
    showMessage("The page's address has a problem:\n" + lines.join("\n"));
    console.warn("Seasons Run: " + lines.join("; "));
  }
  if (problems.length) {
    refuse(problems);
  } else if (script) {
    fetch(script).then((response) => {
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      return response.text();
    }).then((text) => {
      scriptText = text;
      startProgram();
    }).catch((error) => refuse(["input: " + script.pathname + " cannot be fetched (" + error.message + ")"]));
  } else {
    startProgram();
  }
})();
