// Bubble Siege's page: starts the game (bubble-siege.js) in a portrait canvas, keeps the player's data
// folder in IndexedDB, and turns the query string into the game's command line.
//
//   index.html                 the player's game, saved in this browser
//   ?scene=NAME  ?autoplay     a scene out of turn, the built-in player: in a scratch folder in memory
//   ?seed=N ?frames=N ?frame-stats ?state-hash   as on the command line
//   a replay file dropped onto the page plays in a scratch folder (?replay), its state hash shown at its end
'use strict';
(function () {
  const kSaveFolder = '/libsdl/BubbleSiege/BubbleSiege';  // where SDL_GetPrefPath points in a browser
  const kScratchFolder = '/scratch';
  const kReplayFile = '/replay/dropped.replay';
  const kReplayKey = 'bubble-siege-replay';
  const kMaxReplayBytes = 3 << 20;  // what a tab's session storage holds, as text
  const kLockName = 'bubble-siege-save';
  const kFrameRing = 4096;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const query = new URLSearchParams(location.search);

  // What the page knows, for the player's eyes and for the browser test (tests/web/).
  const page = {
    started: performance.now(),
    firstFrameAt: null,
    frames: 0,
    frameTimes: new Float64Array(kFrameRing),
    log: [],
    mode: 'play',
    exited: false,
    saveFlushes: 0,
  };
  window.bubbleSiege = page;

  function showMessage(title, text) {
    $('loading').hidden = true;
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    $('message').hidden = false;
    page.message = title;
  }

  function webglWorks() {
    try {
      const c = document.createElement('canvas');
      return !!(c.getContext('webgl') || c.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }

  // The canvas: the largest 9:16 box in the viewport, in CSS pixels.
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    const scale = Math.min(w / 9, h / 16);
    canvas.style.width = Math.floor(9 * scale) + 'px';
    canvas.style.height = Math.floor(16 * scale) + 'px';
  }

  // The command line, from the options of the query string that make sense in a page. Each value is
  // one argument of its own: the game's own parser checks it.
  function commandLine() {
    const args = [];
    let scratch = false;
    args.push('--assets', '/bubble-siege');
    if (query.has('replay')) {
      args.push('--replay', kReplayFile, '--state-hash');
      page.mode = 'replay';
      return {args, scratch: false};  // a replay makes its own scratch folder
    }
    if (query.has('scene')) {
      args.push('--scene', query.get('scene'));
      scratch = true;
    }
    if (query.has('autoplay')) {
      args.push('--autoplay');
      scratch = true;
    }
    for (const key of ['seed', 'frames'])
      if (query.has(key)) args.push('--' + key, query.get(key));
    for (const key of ['frame-stats', 'state-hash'])
      if (query.has(key)) args.push('--' + key);
    if (scratch) {
      args.push('--data-dir', kScratchFolder);
      page.mode = 'scratch';
    }
    return {args, scratch};
  }

  function base64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  function unbase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // A replay dropped onto the page: kept for this tab, then the page starts over to play it.
  function acceptDrops() {
    const hint = $('drop-hint');
    document.addEventListener('dragover', (e) => {
      e.preventDefault();
      hint.hidden = false;
    });
    document.addEventListener('dragleave', () => { hint.hidden = true; });
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      hint.hidden = true;
      const file = e.dataTransfer && e.dataTransfer.files[0];
      if (!file) return;
      if (file.size > kMaxReplayBytes) {
        showToast('That file is too large to be a replay (' + Math.round(file.size / 1024) + ' KB).');
        return;
      }
      file.arrayBuffer().then((buffer) => {
        try {
          sessionStorage.setItem(kReplayKey, base64(new Uint8Array(buffer)));
        } catch (err) {
          showToast('The replay could not be kept for this tab: ' + err.message);
          return;
        }
        location.search = '?replay';
      });
    });
  }

  function showToast(text) {
    const t = $('replay-end');
    t.textContent = text;
    t.hidden = false;
  }

  // The player's data folder in IndexedDB: loaded before the game starts, written back after each of
  // the game's writes (engine::BrowserStorage) and when the page goes away. One copy at a time; a
  // request while one runs makes one more run after it.
  function mountSave(Module) {
    const FS = Module.FS;
    FS.mkdirTree(kSaveFolder);
    FS.mount(Module.IDBFS, {}, kSaveFolder);
    Module.addRunDependency('bubble-siege-save');
    FS.syncfs(true, (err) => {
      if (err) console.warn('Bubble Siege: the saved game could not be read from this browser:', err);
      Module.removeRunDependency('bubble-siege-save');
    });
    let running = false, again = false;
    Module.flushSave = () => {
      if (running) {
        again = true;
        return;
      }
      running = true;
      FS.syncfs(false, (err) => {
        running = false;
        page.saveFlushes++;
        if (err) console.warn('Bubble Siege: the game could not be saved in this browser:', err);
        if (again) {
          again = false;
          Module.flushSave();
        }
      });
    };
    const leave = () => Module.flushSave();
    addEventListener('pagehide', leave);
    document.addEventListener('visibilitychange', () => { if (document.hidden) leave(); });
  }

  function placeReplay(Module) {
    const text = sessionStorage.getItem(kReplayKey);
    if (!text) return false;
    Module.FS.mkdirTree('/replay');
    Module.FS.writeFile(kReplayFile, unbase64(text));
    return true;
  }

  function onLine(text) {
    page.log.push(text);
    if (page.log.length > 2000) page.log.splice(0, 1000);
    if (page.mode === 'replay' && text.startsWith('State hash:')) showToast('Replay finished\n' + text);
  }

  // The sound waits for the player's first tap (browsers allow no sound before one); it rests while
  // the tab is hidden, as the game does (no frames are drawn then).
  function audioContext(Module) {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  function wireAudio(Module) {
    const unlock = () => {
      const ctx = audioContext(Module);
      if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) addEventListener(type, unlock, {capture: true});
    document.addEventListener('visibilitychange', () => {
      const ctx = audioContext(Module);
      if (!ctx) return;
      if (document.hidden) ctx.suspend();
      else ctx.resume();
    });
  }

  function wireFullscreen() {
    const button = $('fullscreen');
    const stage = document.documentElement;
    if (!stage.requestFullscreen && !stage.webkitRequestFullscreen) {
      button.hidden = true;
      return;
    }
    button.addEventListener('click', () => {
      if (document.fullscreenElement || document.webkitFullscreenElement)
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      else
        (stage.requestFullscreen || stage.webkitRequestFullscreen).call(stage).catch(() => {});
    });
  }

  function start(holdsLock) {
    const {args, scratch} = commandLine();
    const fill = $('loading-fill'), text = $('loading-text');
    const Module = {
      canvas,
      arguments: args,
      print: (t) => { console.log(t); onLine(t); },
      printErr: (t) => { console.warn(t); onLine(t); },
      setStatus: (status) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
        if (m) {
          const share = Number(m[1]) / Number(m[2]);
          fill.style.width = Math.round(100 * share) + '%';
          text.textContent = 'Loading… ' + (Number(m[2]) / 1048576).toFixed(1) + ' MB';
        } else if (status) {
          text.textContent = status.replace(/\.\.\./, '…');
        }
      },
      // Called by the game after each drawn frame (engine::BrowserFrame).
      onFrame: () => {
        const now = performance.now();
        if (page.firstFrameAt === null) {
          page.firstFrameAt = now;
          $('loading').hidden = true;
        }
        page.frameTimes[page.frames % kFrameRing] = now;
        page.frames++;
      },
      preRun: [() => {
        if (page.mode === 'replay') {
          if (!placeReplay(Module)) {
            showMessage('No replay here', 'Drop a replay file (replays/last.replay of a data folder) onto the page to watch it.');
            throw new Error('no replay');
          }
        } else if (!scratch && holdsLock) {
          mountSave(Module);
        }
      }],
      onExit: (status) => { page.exited = true; page.exitStatus = status; },
      onAbort: (what) => showMessage('The game stopped', String(what)),
    };
    window.Module = Module;
    wireAudio(Module);
    const script = document.createElement('script');
    script.src = 'bubble-siege.js';
    script.onerror = () => showMessage('The game could not be loaded', 'bubble-siege.js did not download; try reloading.');
    document.body.appendChild(script);
  }

  layout();
  addEventListener('resize', layout);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());  // Safari's pinch zoom
  wireFullscreen();
  acceptDrops();

  if (typeof WebAssembly !== 'object') {
    showMessage('This browser cannot run the game', 'Bubble Siege needs WebAssembly, which this browser does not have or has turned off.');
    return;
  }
  if (!webglWorks()) {
    showMessage('This browser cannot draw the game', 'Bubble Siege needs WebGL, which this browser does not have or has turned off (look for hardware acceleration in its settings).');
    return;
  }

  // One tab plays the saved game at a time, as one program uses a data folder natively: a second
  // tab says so and never touches the save. Scratch runs (a scene, the built-in player, a replay)
  // use no save and need no lock.
  const needsSave = !query.has('replay') && !query.has('scene') && !query.has('autoplay');
  if (!needsSave) {
    start(false);
  } else if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(kLockName, {ifAvailable: true}, (lock) => {
      if (!lock) {
        page.mode = 'refused';
        showMessage('Bubble Siege is open elsewhere', 'The game is already open in another tab or window of this browser. Close it there, then reload this page.');
        return undefined;
      }
      start(true);
      return new Promise(() => {});  // held as long as the page lives
    });
  } else {
    console.warn('Bubble Siege: this browser cannot tell whether the game is open in another tab');
    start(true);
  }
})();
