// runtime/os/file_watch.h: a watch on folders for files written or moved into them, for --dev's live
// reload. Only Linux has one (inotify); elsewhere there is no watch and F5 reloads by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "runtime/runtime.h"

namespace runtime::os {

class FolderWatch {
public:
    virtual ~FolderWatch() = default;
    // The absolute paths of the files closed after writing or moved into a watched folder since
    // the last call, without repeats; never waits. A watched folder that is moved away or
    // removed is watched again, by its path, once a folder is there again (looked for on each
    // call). Called by the window's loop on every turn.
    virtual std::vector<std::string> Changed() = 0;
    // What became of the watch since the last call, a line each for the console: a folder
    // whose watch was lost, a folder watched again. Called by the window's loop after Changed.
    virtual std::vector<std::string> News() = 0;
};

// Watches `folders` (absolute paths). Returns nullptr where the platform has no watch, or with
// `error` set when the watch could not be set up. Called by the window's loop at start with
// --dev.
std::unique_ptr<FolderWatch> WatchFolders(const std::vector<std::string>& folders, std::string& error);

}  // namespace runtime::os
