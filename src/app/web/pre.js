// The page's side of the game's storage: the data folder lives in the browser's persistent storage
// (IndexedDB), is copied into memory before the game starts, and every file the game changes goes
// back at the end of the frame that changed it.
//
// A save is a whole file written beside the old one and renamed over it; the copy to IndexedDB
// moves every changed file in one transaction, so the stored folder is always the folder as it
// stood after some frame: never half a file, never a save without the files written with it.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var DATA = '/data';
  FS.mkdir(DATA);
  FS.mount(IDBFS, {}, DATA);

  // What was last stored, path -> mtime, to tell cheaply whether a frame changed anything.
  var stored = null;
  var syncing = false;
  var again = false;

  function snapshot() {
    var seen = {};
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else seen[path] = st.mtime.getTime() + ':' + st.size;
      });
    })(DATA);
    return seen;
  }

  function same(a, b) {
    var ka = Object.keys(a), kb = Object.keys(b);
    if (ka.length !== kb.length) return false;
    for (var i = 0; i < ka.length; i++) if (a[ka[i]] !== b[ka[i]]) return false;
    return true;
  }

  function persist() {
    if (syncing) { again = true; return; }
    var now = snapshot();
    if (stored && same(now, stored)) return;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.error('Storage: the browser refused the save: ' + err);
      } else {
        stored = now;
        Module['swStoredCount'] = (Module['swStoredCount'] || 0) + 1;
      }
      if (again) { again = false; persist(); }
    });
  }
  Module['swPersist'] = persist;
  // Whether a copy to the browser's storage is running or waiting (the tests wait for it to end).
  Module['swStorageBusy'] = function () { return syncing || again; };

  addRunDependency('sw-storage');
  FS.syncfs(true, function (err) {
    // A browser without persistent storage (private windows of some browsers) still plays; the
    // game finds its folder empty and says progress lasts for this visit only if it cannot write.
    if (err) console.warn('Storage: nothing could be read from the browser\'s storage: ' + err);
    stored = snapshot();
    removeRunDependency('sw-storage');
  });

  // The tab may be closed from hidden; what the pause wrote must be on its way by then.
  window.addEventListener('pagehide', persist);
});

// A browser starts a page's sound only after the player has touched it, and only from inside the
// touch's own handler: the game's sound output (Web Audio, opened by SDL at start) is resumed from
// the first touch, click or key, on the page itself. Until then the game plays on silently.
(function () {
  var EVENTS = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function unlock() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (context.state === 'running') return stop();
    context.resume().then(function () {
      if (context.state === 'running') stop();
    }, function () {});
  }
  function stop() {
    EVENTS.forEach(function (type) { window.removeEventListener(type, unlock, true); });
    Module['swAudioUnlocked'] = true;
  }
  EVENTS.forEach(function (type) { window.addEventListener(type, unlock, true); });
})();
