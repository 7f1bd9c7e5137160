#pragma once

#include <string>

namespace platform::browser {

// A folder of the browser's in-memory file system backed by the page's persistent storage
// (IndexedDB), so that the files in it survive a reload and a closed tab.
//
// mount() fills the folder from storage; `ready` runs once that is done (the browser answers
// between frames), with false when storage could not be read (private windows may refuse it):
// the game then runs on an empty folder. flush() copies the folder out to storage; a flush
// asked for while one runs is made when it ends, so none is lost and none overlap.
using MountReady = void (*)(bool ok);
void mount(const std::string& folder, MountReady ready);
void flush();
// True while a flush is running or waiting (tests wait for it before they reload the page).
bool flushing();

}  // namespace platform::browser
