// gui/session.cpp: --record and --playback hooked to the application.
#include "gui/session.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <ostream>

#include "gui/forms.h"
#include "gui/playback.h"
#include "gui/recorder.h"
#include "gui/script.h"

namespace gui::session {

// Returns 0 on success, 2 when the script can't be read and 1 when the recording can't be opened.
// An empty option skips its half, and Application is touched only once both halves have succeeded.
int Start(const Options& options, const std::string& recordedBy, const std::string& invokedAs, std::ostream& err) {
    // The script first, so that a bad one leaves an existing recording of the same name alone.
    std::unique_ptr<ScriptPlayer> player;
    if (!options.playback.empty()) {
        std::string error;
        auto events = script::ReadFile(options.playback, error);
        if (!events) {
            err << invokedAs << ": " << error << "\n" << std::flush;
            return 2;
        }
        // The callback runs long after this function has returned, so it holds its own copies of
        // both strings.
        player = std::make_unique<ScriptPlayer>(std::move(*events), [invokedAs, file = options.playback](long ticks) {
            std::fprintf(stderr, "%s: played %s to its end (%ld ticks); the keyboard is yours again\n",
                         invokedAs.c_str(), file.c_str(), ticks);
        });
    }

    std::shared_ptr<script::Recorder> recorder;
    if (!options.record.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        // IsRecordingHeader looks for ", recorded " in a file's first line: with other wording
        // here, RefusalToOverwrite would refuse to replace our own recordings.
        const std::string header = recordedBy + ", recorded " + stamp;
        std::string error;
        recorder = script::Recorder::Open(options.record, header, error);
        if (!recorder) {
            err << invokedAs << ": " << error << "\n" << std::flush;
            return 1;
        }
    }

    if (player) Application->Playback = std::move(player);
    // The handler shares ownership of the recorder, whose destructor closes the file, so recording
    // lasts as long as the handler is kept.
    if (recorder) Application->OnFormEvent = [recorder](const script::Event& e) { recorder->Record(e); };
    return 0;
}

}  // namespace gui::session
