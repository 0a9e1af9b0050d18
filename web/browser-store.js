// The player's files (the progress store, the play-games records, the controls and display
// choices) live under the page's home folder, which is kept in the browser's IndexedDB. Before
// main runs the folder is loaded from there; after each frame's commit the game calls
// rr_store_sync, which copies what changed since the last copy back in one IndexedDB
// transaction, so the copy in the browser is always the files as some frame left them.
// One copy at a time: a frame that ends while one is under way is taken by the next frame's.
mergeInto(LibraryManager.library, {
  $rrStore__deps: ['$FS', '$IDBFS'],
  $rrStore__postset: 'addOnPreRun(rrStore.load);',
  $rrStore: {
    home: '/home/web_user',
    changed: false,
    syncing: false,
    // Set when the browser's copy cannot be used (IndexedDB refused): the game then plays on
    // from memory, and the console says so once.
    detached: false,
    lastStamp: 0,
    warned: false,

    // Notes every change under the home folder. A file's time is what IndexedDB's copy is
    // compared by, so each change gets a later time than the one before, even within one
    // millisecond: a change is never taken for the copy already made.
    watch: function() {
      const inHome = (path) => typeof path === 'string' && path.startsWith(rrStore.home + '/');
      const stamp = (node) => {
        if (!node)
          return;
        const now = Math.max(Date.now(), rrStore.lastStamp + 1);
        node.timestamp = now;
        rrStore.lastStamp = now;
      };
      const write = FS.write;
      FS.write = function(stream) {
        const written = write.apply(this, arguments);
        if (inHome(stream.path)) {
          rrStore.changed = true;
          stamp(stream.node);
        }
        return written;
      };
      const truncate = FS.truncate;
      FS.truncate = function(path) {
        const node = typeof path === 'string' ? FS.lookupPath(path, { follow: true }).node : path;
        truncate.apply(this, arguments);
        if (inHome(FS.getPath(node))) {
          rrStore.changed = true;
          stamp(node);
        }
      };
      for (const name of ['unlink', 'rename', 'rmdir', 'mkdir', 'mknod', 'symlink']) {
        const original = FS[name];
        FS[name] = function(path) {
          const result = original.apply(this, arguments);
          if (inHome(path) || inHome(arguments[1]))
            rrStore.changed = true;
          return result;
        };
      }
    },

    load: function() {
      FS.mkdirTree(rrStore.home);
      FS.mount(IDBFS, {}, rrStore.home);
      rrStore.watch();
      // For the page's tools: true once everything changed is in the browser's copy.
      Module['rrStoreIdle'] = () => !rrStore.syncing && !rrStore.changed;
      if (navigator.storage && navigator.storage.persist) {
        // Without it the browser may clear the game's files when the disk runs low.
        navigator.storage.persist().then(
            (granted) => console.log(granted ? 'store: the browser keeps the progress'
                                             : 'store: the browser may clear the progress when short of room'),
            () => {});
      }
      addRunDependency('rr-store');
      rrStore.holdTheFiles(rrStore.read);
    },

    // Two tabs of the game would each play on their own copy of the files and overwrite each
    // other's progress: the second one is refused, as a second copy of the desktop game is.
    holdTheFiles: function(then) {
      if (!navigator.locks) {
        then();
        return;
      }
      navigator.locks.request('ramprush-progress', { ifAvailable: true }, (lock) => {
        if (!lock) {
          const text = 'Ramp Rush is already open in another tab or window of this browser; ' +
                       'close it and reload this page.';
          console.warn('store: ' + text);
          if (Module['showProblem'])
            Module['showProblem'](text);
          return undefined;
        }
        then();
        return new Promise(() => {}); // held as long as the page is open
      });
    },

    read: function() {
      FS.syncfs(true, (error) => {
        if (error) {
          rrStore.detached = true;
          console.warn('store: the browser\'s storage cannot be read (' + error +
                       '); progress lasts only while this page is open');
        }
        // A page being closed copies what the last frames changed, as far as the browser lets
        // it finish.
        document.addEventListener('visibilitychange', () => {
          if (document.visibilityState === 'hidden')
            rrStore.sync();
        });
        removeRunDependency('rr-store');
      });
    },

    sync: function() {
      if (rrStore.detached || rrStore.syncing || !rrStore.changed)
        return;
      rrStore.changed = false;
      rrStore.syncing = true;
      FS.syncfs(false, (error) => {
        rrStore.syncing = false;
        if (error) {
          // Kept for the next frame: what did not reach the browser's copy is tried again.
          rrStore.changed = true;
          if (!rrStore.warned)
            console.warn('store: the progress could not be copied to the browser\'s storage (' +
                         error + '); trying again after the next frames');
          rrStore.warned = true;
        } else {
          rrStore.warned = false;
          // What changed while this copy was under way goes now, not only with the next frame:
          // the game may have ended, or closed its store, since.
          if (rrStore.changed)
            setTimeout(rrStore.sync, 0);
        }
        Module['rrStoreSyncs'] = (Module['rrStoreSyncs'] || 0) + (error ? 0 : 1);
      });
    },
  },

  // Emscripten's own fsync, in a build with Asyncify, copies the whole folder to IndexedDB and
  // waits for it, pausing the game inside SQLite's commit; in the browser's loop a pause there
  // cannot resume, and that copy would run beside rr_store_sync's. Here fsync only checks its
  // file: the copy after the frame is what makes a commit last.
  fd_sync__deps: ['$SYSCALLS', '$FS'],
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
      return 0;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError))
        throw e;
      return e.errno;
    }
  },

  rr_store_sync__deps: ['$rrStore'],
  rr_store_sync: function() {
    rrStore.sync();
  },
});
