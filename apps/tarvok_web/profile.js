// The page's persistent profile: the settings store's folder (/profile) is kept in the
// browser's IndexedDB. It is read back before the program starts, and written out after each
// write the store commits (the program calls Module.tarvokSyncProfile); copies asked for while
// one is running are coalesced into one more.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir('/profile');
    FS.mount(IDBFS, {}, '/profile');
    addRunDependency('tarvok-profile');
    FS.syncfs(true, function (err) {
        if (err) {
            console.error('tarvok: the saved progress cannot be read from the browser\'s ' +
                          'storage (' + err + '); playing from a fresh profile');
        }
        removeRunDependency('tarvok-profile');
    });
});

(function () {
    var running = false;
    var again = false;
    Module.tarvokSyncProfile = function () {
        if (running) {
            again = true;
            return;
        }
        running = true;
        FS.syncfs(false, function (err) {
            running = false;
            if (err) console.error('tarvok: progress cannot be saved in the browser (' + err + ')');
            if (again) {
                again = false;
                Module.tarvokSyncProfile();
            } else {
                Module.tarvokProfileSaved = (Module.tarvokProfileSaved || 0) + 1;
            }
        });
    };
    Module.tarvokProfileBusy = function () {
        return running;
    };
})();

Module.tarvokFirstFrame = function () {
    Module.tarvokFirstFrameMs = performance.now();
    var status = document.getElementById('status');
    if (status) status.hidden = true;
};
Module.tarvokRunEnded = function (code) {
    Module.tarvokExitCode = code;
};

// What the tests read of the game (page_probe.hpp). Called straight, not through ccall, so it
// also answers while the autopilot's run has handed a frame to the browser.
Module.tarvokProbe = function () {
    return UTF8ToString(Module['_tarvok_probe']());
};
