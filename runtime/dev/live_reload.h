// runtime/dev/live_reload.h: --dev's reload of the pictures whose files changed on disk. A file that
// will not load leaves its pictures as they were, so a half-written or damaged bitmap never
// blanks the scene.
#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include "runtime/runtime.h"

namespace runtime::dev {

// Why one file was not taken: its absolute path and the reason, in one line.
struct ReloadFailure {
    std::string file;
    std::string message;
};

// Decodes each of `files` (absolute paths) once and puts it into every live picture loaded from
// it; a file whose pixels are unchanged leaves its pictures alone. A file no picture came from
// is skipped. Returns the files that would not load, whose pictures keep the old bitmap. Called
// by the window's message loop between ticks, for changed files and for F5.
std::vector<ReloadFailure> ReloadPictures(const std::vector<std::string>& files);

// What the developer is told of one reload's failures: a box per file, about that file; or,
// when every one of several files failed (the folder moved away, F5 on a broken copy), one box
// about their folder, naming it, with the first reason. `tried` is how many files the reload
// was given. Called by the window's loop after ReloadPictures.
struct ReloadReport {
    std::string about;  // the file's path, or the folder's
    std::string message;
};
std::vector<ReloadReport> ReportFailures(std::size_t tried, const std::vector<ReloadFailure>& failures);

// The files every live picture was loaded from, without repeats: what F5 reloads.
std::vector<std::string> LoadedPictureFiles();

// The folders of those files: what the loop watches.
std::vector<std::string> LoadedPictureFolders();

}  // namespace runtime::dev
