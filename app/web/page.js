// The page around the game: the command line from the address's parameters, the
// store on the browser's IndexedDB, and a plain message when the browser lacks
// what the game needs. (Sound starts at the first touch or key through the
// toolchain's autoResumeAudioContext, which SDL's audio calls.)
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  var dataRoot = '/data';  // XDG_DATA_HOME: the store and settings are in /data/keepfall
  var params = new URLSearchParams(window.location.search);
  var scriptFile = '/keepfall-script.txt';  // where a fetched ?script= is kept

  function notice(text, asBanner) {
    var box = document.getElementById('notice');
    box.textContent = text;
    box.className = asBanner ? 'shown banner' : 'shown';
    console.error('keepfall: ' + text);
  }

  // `?autoplay=1&level=1&seed=3` is `--autoplay=1 --level=1 --seed=3`; a bare `?headless` is `--headless`.
  function commandLine() {
    var args = [];
    params.forEach(function (value, key) {
      if (key === 'script' && value !== '-') value = scriptFile;
      args.push(value === '' ? '--' + key : '--' + key + '=' + value);
    });
    if (!params.has('headless')) {
      if (!params.has('window')) args.push('--window=' + Math.max(320, window.innerWidth) + 'x' + Math.max(240, window.innerHeight));
      if (!params.has('touch') && window.matchMedia('(pointer: coarse)').matches) args.push('--touch');
    }
    return args;
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  Module.arguments = commandLine();
  // The time of the first frame drawn, from the page's start (for tests and the load figure).
  Module.postMainLoop = function () {
    if (Module.keepfallFirstFrame === undefined) Module.keepfallFirstFrame = performance.now();
  };
  Module.canvas = document.getElementById('canvas');
  Module.print = function (line) { console.log(line); };
  Module.printErr = function (line) { console.warn(line); };
  Module.onAbort = function (what) { notice('Keepfall stopped: ' + what); };

  if (!params.has('headless') && !params.has('help') && !hasWebGl2()) {
    notice('Keepfall needs WebGL 2, which this browser does not offer. Try a current browser, or turn on hardware acceleration.');
    Module.noInitialRun = true;
  }

  // The store's folder lives in IndexedDB: read in before the game starts, written
  // back after every batch of writes the store commits (keepfallPersist). Writes
  // that come while one is on its way go out together once it lands.
  var persist = { busy: false, again: false, done: 0, failed: false };
  Module.keepfallPersistence = persist;
  Module.keepfallPersist = function () {
    if (persist.failed) return;
    if (persist.busy) {
      persist.again = true;
      return;
    }
    persist.busy = true;
    FS.syncfs(false, function (error) {
      persist.busy = false;
      if (error) {
        persist.failed = true;
        notice('Progress cannot be kept in this browser (' + error + '): it lasts until the page closes.', true);
        return;
      }
      persist.done++;
      if (persist.again) {
        persist.again = false;
        Module.keepfallPersist();
      }
    });
  };

  Module.preRun = Module.preRun || [];
  // `?script=ADDRESS` fetches the console script from the page's server into the
  // page's files, where --script reads it.
  Module.preRun.push(function () {
    if (!params.has('script') || params.get('script') === '-') return;
    var address = params.get('script');
    var file = scriptFile;
    addRunDependency('keepfall-script');
    fetch(address).then(function (answer) {
      if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
      return answer.text();
    }).then(function (text) {
      FS.writeFile(file, text);
    }).catch(function (error) {
      notice('The script ' + address + ' could not be fetched: ' + error.message);
    }).finally(function () {
      removeRunDependency('keepfall-script');
    });
  });
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = dataRoot;
    FS.mkdir(dataRoot);
    if (typeof indexedDB === 'undefined') {
      persist.failed = true;
      notice('This browser keeps no storage for the page: progress and settings last until it closes.', true);
      return;
    }
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency('keepfall-store');
    FS.syncfs(true, function (error) {
      if (error) {
        persist.failed = true;
        notice('The saved progress could not be read (' + error + '): this visit starts afresh and is not kept.', true);
      }
      removeRunDependency('keepfall-store');
    });
  });
})();
