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
      }
      if (again) { again = false; persist(); }
    });
  }
  Module['swPersist'] = persist;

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
