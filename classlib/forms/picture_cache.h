// classlib/forms/picture_cache.h: decoded bitmaps shared by every picture loaded from the same unchanged file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "classlib/classlib.h"
#include "classlib/forms/bitmap.h"

// Where the compositor keeps what it learns of a picture (classlib/draw/compositor.h).
namespace classlib::draw {
struct OpaqueRuns;
}  // namespace classlib::draw

namespace classlib::forms {

// One decoded file. Pictures hold it through a shared pointer and never change it.
struct DecodedPicture {
    explicit DecodedPicture(Bitmap b) : bitmap(std::move(b)) {}
    const Bitmap bitmap;
    // What drawing it with its transparent colour left out touches; built by the compositor the
    // first time it draws the picture that way, then shared like the pixels.
    mutable std::shared_ptr<const OpaqueRuns> runs;
};

// Reads and decodes `name` (relative to the working directory), or hands back the picture
// already decoded from it while some picture still holds it and the file is unchanged: the same
// resolved path, device, inode, size, modification and status-change times. A file modified
// within the last few seconds is always read again, because its times may not yet show a second
// edit. Throws exactly what LoadBitmapFile throws. Called by TPicture::LoadFromFile.
std::shared_ptr<const DecodedPicture> LoadSharedPicture(const std::string& name);

// Reads and decodes `files` (relative to the working directory) on a worker thread, in order,
// while the program goes on opening its display, so that LoadSharedPicture finds them ready.
// LoadSharedPicture waits for a file still being decoded, and takes a decoded one only if the
// file is unchanged since; a file that failed is read again there and fails as it always has,
// at the same picture. A decoded picture is handed to the first picture that takes it; one
// nobody takes is kept until this object is destroyed, which also waits for the worker. Where no
// thread can be started (a browser without threads) the files are decoded here, before the
// constructor returns.
// Made by the program's start-up in its data folder, before the form is created. Files decoded
// before it by DecodeBeforeStart are not decoded again.
class PicturePreload {
public:
    explicit PicturePreload(std::vector<std::string> files);
    ~PicturePreload();
    PicturePreload(const PicturePreload&) = delete;
    PicturePreload& operator=(const PicturePreload&) = delete;

    // How many of the files LoadSharedPicture has taken from it so far.
    std::size_t Taken() const;

private:
    std::thread worker_;
};

// Reads and decodes `name` (relative to the working directory) now, for the PicturePreload the
// program's start makes later, which takes it as decoded if the file is unchanged by then. For a
// start that can't decode on a thread of its own and whose files arrive before it runs: the
// page's loader calls it (through the web backend) for each of the program's bitmaps, one a task,
// so that no single task decodes them all. Called once the library's globals are constructed.
void DecodeBeforeStart(const std::string& name);

}  // namespace classlib::forms
