// Runs inside the module before main(): the save folder on IndexedDB, the
// input script of a scripted run, and the hooks the page and tests use.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // /data mirrors the browser's IndexedDB: read in before main() starts, and
  // written back after every save (the engine calls Module.syncStorage).
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zarvik-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saved progress could not be read: ' + err);
    removeRunDependency('zarvik-storage');
  });
  FS.mkdir('/run');
  var url = Module['inputScriptUrl'];
  if (url) {
    addRunDependency('zarvik-input');
    fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.text();
    }).then(function (text) {
      FS.writeFile('/run/input.txt', text);
      removeRunDependency('zarvik-input');
    }).catch(function (e) {
      console.warn('no input script: ' + e);
      removeRunDependency('zarvik-input');
    });
  }
});

(function () {
  var syncing = false, again = false;
  Module['syncStorage'] = function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Progress could not be saved: ' + err);
      if (again) { again = false; sync(); }
      else if (Module['onStorageSynced']) Module['onStorageSynced']();
    });
  };
  Module['storageBusy'] = function () { return syncing || again; };
  Module['readFile'] = function (path) {
    try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
  };
})();
