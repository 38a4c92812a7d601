// runtime/dev/live_reload.cpp: reloading pictures from their files, keeping the old on failure.
#include "runtime/dev/live_reload.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "classlib/forms/forms.h"
#include "classlib/base/path_text.h"
#include "runtime/runtime.h"

namespace runtime::dev {
namespace {

// Brings changed bitmap files into the live pictures and words what went wrong. TPicture::All is
// the shared registry: ReloadPictures searches it for the pictures fed by each file, and
// LoadedPictureFiles and LoadedPictureFolders derive from it what can be reloaded and where it
// lies. A file that fails is recorded and the loop goes on to the next; ReportFailures then turns
// those records into messages, given the number of files tried.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

std::vector<ReloadFailure> ReloadPictures(const std::vector<std::string>& files) {
    std::vector<ReloadFailure> failures;
    for (const std::string& file : files) {
        std::vector<TPicture*> fed;
        for (TPicture* picture : TPicture::All())
            if (picture->SourceFile() == file) fed.push_back(picture);
        if (fed.empty()) continue;
        // One decoded bitmap serves every picture in fed. It is complete before the first Replace,
        // so an exception while loading leaves them all untouched.
        std::shared_ptr<const DecodedPicture> decoded;
        try {
            // Straight from the file, never from the cache: the point is to see the new bytes.
            decoded = std::make_shared<const DecodedPicture>(LoadBitmapFile(file));
        } catch (const Exception& e) {
            const std::string name = classlib::TextOf(classlib::PathOf(file).filename());
            failures.push_back({file,
                                name + " was not reloaded: " + e.Message + (e.Detail.empty() ? "" : " (" + e.Detail + ")")});
            continue;
        } catch (const std::bad_alloc&) {
            failures.push_back({file, classlib::TextOf(classlib::PathOf(file).filename()) + " was not reloaded: out of memory"});
            continue;
        }
        for (TPicture* picture : fed) {
            // Equal hashes alone don't prove equal pixels, so the full comparison follows, and
            // runs only when size and hash agree.
            const Bitmap& old = picture->Graphic();
            const Bitmap& now = decoded->bitmap;
            // Same pixels: keep the old copy, so nothing is drawn again.
            if (old.Width() == now.Width() && old.Height() == now.Height() && old.ContentHash() == now.ContentHash() &&
                old.Pixels() == now.Pixels())
                continue;
            picture->Replace(decoded);
        }
    }
    return failures;
}

std::vector<ReloadReport> ReportFailures(std::size_t tried, const std::vector<ReloadFailure>& failures) {
    std::vector<ReloadReport> reports;
    // One summary replaces the list only when nothing loaded: 3 failures of 3 tried give one
    // report, 2 of 3 give two, and a single file keeps its own message. Requiring more than one
    // also means that failures.front() below exists.
    if (tried > 1 && failures.size() == tried) {
        std::vector<std::string> folders;
        for (const ReloadFailure& failure : failures)
            AddOnce(folders, classlib::TextOf(classlib::PathOf(failure.file).parent_path()));
        std::string where;
        for (const std::string& folder : folders) where += (where.empty() ? "" : ", ") + folder;
        reports.push_back({where, "None of the " + std::to_string(tried) + " bitmaps in " + where +
                                      " was reloaded. The first: " + failures.front().message});
        return reports;
    }
    for (const ReloadFailure& failure : failures) reports.push_back({failure.file, failure.message});
    return reports;
}

std::vector<std::string> LoadedPictureFiles() {
    std::vector<std::string> files;
    // Pictures with an empty source file drop out here, since AddOnce refuses empty strings.
    for (const TPicture* picture : TPicture::All()) AddOnce(files, picture->SourceFile());
    return files;
}

std::vector<std::string> LoadedPictureFolders() {
    std::vector<std::string> folders;
    for (const std::string& file : LoadedPictureFiles())
        AddOnce(folders, classlib::TextOf(classlib::PathOf(file).parent_path()));
    return folders;
}

}  // namespace runtime::dev
