/*
 * Mounts IDBFS on a folder, reads the stored files into it, and later writes them out on request.
 * mount() parks its callback in pendingReady, the JavaScript answers through the exported
 * pinflow_storage_mounted, and that passes the result on once. flush() and flushing() work from a
 * state object on Module that exists only after the mount succeeded.
 */
#include "platform/browser/PersistentFolder.h"

#include <emscripten.h>

namespace platform::browser {
namespace {

MountReady pendingReady = nullptr;

EM_JS(void, mountPersistent, (const char* folderName), {
    const folder = UTF8ToString(folderName);
    const done = (ok) => Module.ccall("pinflow_storage_mounted", null, ["number"], [ok ? 1 : 0]);
    try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.error("Pinflow: no persistent storage for " + folder + ": " + e);
        done(false);
        return;
    }
    Module.pinflowFlush = {folder, running: false, again: false};
    FS.syncfs(true, (error) => {
        if (error) console.error("Pinflow: the saved progress could not be read: " + error);
        done(!error);
    });
});

EM_JS(void, flushPersistent, (), {
    const state = Module.pinflowFlush;
    if (!state) return;
    if (state.running) {
        // Three requests during one write set the same flag, so they cost one further write, not
        // three.
        state.again = true;
        return;
    }
    const run = () => {
        state.running = true;
        state.again = false;
        FS.syncfs(false, (error) => {
            if (error) console.error("Pinflow: progress could not be saved to the browser's storage: " + error);
            if (state.again) run(); else state.running = false;
        });
    };
    run();
});

EM_JS(int, flushRunning, (), { return Module.pinflowFlush && Module.pinflowFlush.running ? 1 : 0; });

}  // namespace

void mount(const std::string& folder, MountReady ready) {
    // Stored first, because a failed mount answers before mountPersistent returns.
    pendingReady = ready;
    mountPersistent(folder.c_str());
}

void flush() { flushPersistent(); }

bool flushing() { return flushRunning() != 0; }

}  // namespace platform::browser

extern "C" EMSCRIPTEN_KEEPALIVE void pinflow_storage_mounted(int ok) {
    if (auto ready = platform::browser::pendingReady) {
        // Cleared before the call, so that ready may itself call mount().
        platform::browser::pendingReady = nullptr;
        ready(ok != 0);
    }
}
