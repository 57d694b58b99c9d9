// The page around the game: checks what the browser offers, keeps one tab per save, fetches the
// resource package with a progress bar, loads the writable folder from IndexedDB, starts the game and
// writes the folder back to IndexedDB after every file the game commits.
"use strict";
(function () {
  const DESIGN_ASPECT = 1136 / 640;
  const PACKAGE = "brinka_pack";
  const SAVE_DIR = "/save";
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const loaded = document.getElementById("loaded");
  const loadingText = document.getElementById("loading-text");
  const message = document.getElementById("message");

  // What a page test reads: the game's own state, and whether the folder has reached IndexedDB.
  const page = (window.reefshot = { status: "loading", syncs: 0, syncing: false, syncErrors: 0 });

  function say(kind, text) {
    page.status = kind;
    if (kind === "started") {
      loading.hidden = true;
      canvas.focus();
      return;
    }
    loading.hidden = true;
    message.hidden = false;
    message.textContent = text;
  }

  // The canvas takes the largest rectangle of the game's shape the window holds, in device pixels.
  function fitCanvas() {
    const w = window.innerWidth, h = window.innerHeight;
    const cssW = Math.max(1, Math.floor(Math.min(w, h * DESIGN_ASPECT)));
    const cssH = Math.max(1, Math.floor(cssW / DESIGN_ASPECT));
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(cssW * ratio);
    canvas.height = Math.round(cssH * ratio);
  }
  window.addEventListener("resize", fitCanvas);
  // The textures live in the context: once the browser takes it away the picture cannot come back.
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    say("error", "The browser took the game's graphics away (WebGL context lost). Your coins are saved: reload the page.");
  });
  fitCanvas();

  document.getElementById("fullscreen").addEventListener("click", () => toggleFullscreen(!document.fullscreenElement));
  function toggleFullscreen(on) {
    const stage = document.getElementById("stage");
    const done = on ? stage.requestFullscreen?.() : document.exitFullscreen?.();
    Promise.resolve(done).catch((e) => console.warn("reefshot: fullscreen refused: " + e));
    canvas.focus();
  }

  function hasWebGl() {
    const probe = document.createElement("canvas");
    return !!(probe.getContext("webgl2") || probe.getContext("webgl"));
  }

  // The package with a progress bar; the browser's HTTP cache keeps it, and "no-cache" only asks the
  // server whether it changed, so a second visit loads it without downloading it again.
  async function fetchPackage() {
    const response = await fetch(PACKAGE, { cache: "no-cache" });
    if (!response.ok) throw new Error("the resource package answered " + response.status);
    const total = Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    const bytes = new Uint8Array(total);
    const reader = response.body.getReader();
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > total) throw new Error("the resource package is longer than announced");
      bytes.set(value, at);
      at += value.length;
      loaded.style.width = ((100 * at) / total).toFixed(1) + "%";
      loadingText.textContent = "Loading the sea… " + Math.round((100 * at) / total) + "%";
    }
    if (at !== total) throw new Error("the resource package arrived cut short");
    return bytes;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error("cannot load " + src));
      document.body.appendChild(s);
    });
  }

  // IndexedDB writes are asynchronous: one runs at a time, and a commit made meanwhile gets another.
  // The paths committed since the last write that finished are kept, for the journal below.
  let syncAgain = false;
  const dirty = new Set(), inFlight = new Set();
  let syncStarts = 0, journalClearsAfter = null;
  function syncFolder(Module) {
    if (page.syncing) {
      syncAgain = true;
      return;
    }
    page.syncing = true;
    const started = ++syncStarts;
    dirty.forEach((p) => inFlight.add(p));
    dirty.clear();
    Module.FS.syncfs(false, (err) => {
      page.syncing = false;
      if (err) {
        page.syncErrors++;
        inFlight.forEach((p) => dirty.add(p));
        console.warn("reefshot: the save could not be written to IndexedDB: " + err);
      } else {
        page.syncs++;
        if (journalClearsAfter !== null && started >= journalClearsAfter) {
          localStorage.removeItem(JOURNAL);
          journalClearsAfter = null;
        }
      }
      inFlight.clear();
      if (syncAgain || dirty.size) {
        syncAgain = false;
        syncFolder(Module);
      }
    });
  }

  // A page being left gets no time for IndexedDB's asynchronous writes, so what the game commits on
  // its way out (it saves as a phone's game does when put away) goes to localStorage, which writes
  // at once, as whole files; the next start puts them back and clears the journal once they are in
  // IndexedDB.
  const JOURNAL = "reefshot-journal";
  const JOURNAL_FILE_LIMIT = 1 << 20;
  const toBinary = (bytes) => {
    let out = "";
    for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  };
  const fromBinary = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  function writeJournal(Module) {
    if (Module._reefshot_page_leaving) Module._reefshot_page_leaving();
    const paths = new Set([...dirty, ...inFlight]);
    if (!paths.size) return;
    let journal = {};
    try {
      journal = JSON.parse(localStorage.getItem(JOURNAL) || "{}");
    } catch (e) {}
    paths.forEach((path) => {
      try {
        const bytes = Module.FS.readFile(path);
        if (bytes.length <= JOURNAL_FILE_LIMIT) journal[path] = toBinary(bytes);
      } catch (e) {
        journal[path] = null; // moved or removed
      }
    });
    try {
      localStorage.setItem(JOURNAL, JSON.stringify(journal));
    } catch (e) {
      console.warn("reefshot: the last save could not be kept on the way out: " + e);
    }
    // A page that stays (only hidden) writes it all to IndexedDB next, and drops the journal then.
    journalClearsAfter = syncStarts + 1;
    syncFolder(Module);
  }
  function replayJournal(Module) {
    let journal;
    try {
      journal = JSON.parse(localStorage.getItem(JOURNAL) || "null");
    } catch (e) {
      console.warn("reefshot: the way-out journal is unreadable and is dropped: " + e);
    }
    if (!journal || typeof journal !== "object") return;
    const FS = Module.FS;
    for (const [path, text] of Object.entries(journal)) {
      if (!path.startsWith(SAVE_DIR + "/")) continue;
      try {
        if (text === null) {
          if (FS.analyzePath(path).exists) FS.unlink(path);
          continue;
        }
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
        // Written beside and renamed over, as the game writes: a file is never seen half done.
        FS.writeFile(path + ".journal", fromBinary(text));
        FS.rename(path + ".journal", path);
      } catch (e) {
        console.warn("reefshot: cannot put back " + path + " from the way-out journal: " + e);
      }
    }
    journalClearsAfter = syncStarts + 1;
    syncFolder(Module);
  }

  async function boot() {
    let bytes;
    try {
      bytes = await fetchPackage();
    } catch (e) {
      say("error", "The game's files could not be loaded (" + e.message + "). Check the connection and reload.");
      return;
    }
    loadingText.textContent = "Starting…";
    const Module = (window.Module = {
      canvas,
      print: (line) => console.log(line),
      // Warnings and infos go to stderr too; only the log's error lines are errors in the console.
      printErr: (line) => (/^E\//.test(line) ? console.error(line) : console.log(line)),
      reefshotSays: say,
      reefshotFullscreen: toggleFullscreen,
      onAbort: (what) => say("error", "The game stopped: " + what),
    });
    Module.onRuntimeInitialized = () => {
      const FS = Module.FS;
      FS.mkdir("/pack");
      FS.mkdir("/res");
      FS.writeFile("/pack/" + PACKAGE, bytes);
      bytes = null;
      FS.mkdir(SAVE_DIR);
      FS.mount(Module.IDBFS, {}, SAVE_DIR);
      FS.syncfs(true, (err) => {
        if (err) {
          say("noidb", "The browser refused its storage (IndexedDB: " + err + "), so the game could not keep your coins. Allow site data, or leave private browsing, and reload.");
          return;
        }
        // Every kept file is written beside its target and renamed over it: the rename is the commit,
        // and the moment the folder goes to IndexedDB. A file taken away (a damaged save set aside) too.
        const rename = FS.rename, unlink = FS.unlink;
        FS.rename = (from, to) => {
          rename(from, to);
          if (!to.startsWith(SAVE_DIR + "/")) return;
          dirty.add(to);
          if (from.startsWith(SAVE_DIR + "/")) dirty.add(from);
          syncFolder(Module);
        };
        FS.unlink = (path) => {
          unlink(path);
          if (!path.startsWith(SAVE_DIR + "/")) return;
          dirty.add(path);
          syncFolder(Module);
        };
        replayJournal(Module);
        window.addEventListener("pagehide", () => writeJournal(Module));
        document.addEventListener("visibilitychange", () => {
          if (document.visibilityState === "hidden") writeJournal(Module);
        });
        page.state = () => {
          const text = Module.UTF8ToString(Module._reefshot_state());
          return Object.fromEntries(text.split(" ").map((kv) => kv.split("=")).map(([k, v]) => [k, /^-?\d+$/.test(v) ? Number(v) : v]));
        };
        Module.callMain([]);
      });
    };
    try {
      await loadScript("reefshot.js");
    } catch (e) {
      say("error", "The game could not be loaded (" + e.message + "). Reload the page.");
    }
  }

  if (!hasWebGl()) {
    say("nowebgl", "This browser shows no WebGL, which the game draws with. Turn on hardware acceleration (or use another browser) and reload.");
    return;
  }
  if (!window.indexedDB) {
    say("noidb", "This browser offers no IndexedDB, where the game keeps your coins and settings. Leave private browsing or allow site data, and reload.");
    return;
  }
  if (!navigator.locks) {
    // Without Web Locks two tabs cannot be told apart; the game still runs.
    console.warn("reefshot: this browser has no Web Locks; do not open the game in two tabs");
    boot();
    return;
  }
  // One tab per save, as one program per folder: the lock is held for the page's life.
  navigator.locks.request("reefshot-save", { ifAvailable: true }, (lock) => {
    if (!lock) {
      say("busy", "reefshot is already open in another tab or window of this browser, on the same save. Close that one, then reload this page.");
      return;
    }
    return new Promise(() => boot());
  });
})();
