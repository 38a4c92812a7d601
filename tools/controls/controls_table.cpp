// tools/controls/controls_table.cpp: writes the program's own tables of controls as a script for
// the page (the keys the window keeps, the pad controls' names, the default layout), so that the
// page's controls panel is made from them and cannot drift from the program.
//
//   controls_table FILE    writes FILE; run by the browser build before it joins the page's script
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "runtime/input/bindings.h"
#include "runtime/input/kept_keys.h"
#include "runtime/loop/options.h"

namespace {

using namespace runtime;

// There is no default case, so a compiler can warn when a new KeptWhen value has no name here; the
// empty string after the switch is reached only by a value without a case.
const char* WhenName(KeptWhen when) {
    switch (when) {
        case KeptWhen::Always: return "always";
        case KeptWhen::Dev: return "dev";
        case KeptWhen::Practice: return "practice";
        case KeptWhen::Watching: return "watching";
    }
    return "";
}

// The names become the `action` texts of the written script, so changing one changes what the page
// reads. As in WhenName, a value without a case gives an empty string.
const char* ActionName(KeptAction action) {
    switch (action) {
        case KeptAction::FullScreen: return "fullscreen";
        case KeptAction::Screenshot: return "screenshot";
        case KeptAction::DevView: return "devview";
        case KeptAction::Reload: return "reload";
        case KeptAction::Pause: return "pause";
        case KeptAction::Step: return "step";
        case KeptAction::Rewind: return "rewind";
        case KeptAction::Clock: return "clock";
        case KeptAction::SavePoint: return "savepoint";
        case KeptAction::Return: return "return";
        case KeptAction::Slower: return "slower";
        case KeptAction::Faster: return "faster";
        case KeptAction::WatchPause: return "watchpause";
        case KeptAction::WatchStep: return "watchstep";
        case KeptAction::WatchSlower: return "watchslower";
        case KeptAction::WatchFaster: return "watchfaster";
        case KeptAction::WatchBack: return "watchback";
        case KeptAction::WatchStart: return "watchstart";
        case KeptAction::WatchEnd: return "watchend";
        case KeptAction::TakeOver: return "takeover";
    }
    return "";
}

// Nothing is escaped, so the text must hold no single quote, backslash or line break.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// The whole script is built in memory before the file is opened, so a wrong command line writes
// nothing. Exit status is 2 for wrong usage, 1 for a failed write and 0 when the file is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: controls_table FILE\n";
        return 2;
    }
    std::string js =
        "// program_controls.js: written by the build (tools/controls/controls_table.cpp) from the program's\n"
        "// own tables (runtime/input/kept_keys.h, runtime/input/bindings.cpp); joined ahead of controls.js.\n"
        "'use strict';\n\n"
        "const ProgramControls = {\n";
    js += "  // Every pad control by its name in the controls file, in the program's order.\n  padControls: [";
    for (std::size_t i = 0; i < kPadControlCount; ++i)
        js += (i ? ", " : "") + Quoted(std::string(PadControlName(static_cast<PadControl>(i))));
    js += "],\n";
    js += "  // The default layout with --practice's: the first pad control giving each key.\n  defaultPads: {";
    const Bindings layout(true);
    bool first = true;
    // ForPad goes from control to key, while the page's table goes from key to control, so each
    // key code is tried against the controls in order. Code 0 is left out, and a control whose key
    // is 0 gets no entry.
    for (std::uint16_t vk = 1; vk < 256; ++vk) {
        for (std::size_t i = 0; i < kPadControlCount; ++i) {
            if (layout.ForPad(static_cast<PadControl>(i)) != vk) continue;
            // Many codes have no control, so the separator depends on whether an entry has been
            // written, not on the code.
            js += std::string(first ? " " : ", ") + Quoted(KeyName(vk)) + ": " +
                  Quoted(std::string(PadControlName(static_cast<PadControl>(i))));
            first = false;
            // Stops at the first match, so a key shared by several controls appears once; in a
            // JavaScript object a repeated name would let the last one win.
            break;
        }
    }
    js += " },\n";
    js += "  // The keys the window keeps, before the bindings; reservedAs: what a controls file may not\n"
          "  // rebind them for (null: the player's still).\n  keptKeys: [\n";
    // Entries keep the order of kKeptKeys. A null reservedAs is written as a bare null, not as
    // quoted text, so the page can tell it from a reason.
    for (const KeptKey& key : kKeptKeys) {
        js += "    { name: " + Quoted(KeyName(key.vk)) + ", vk: " + std::to_string(key.vk) +
              ", alt: " + (key.alt ? "true" : "false") + ", action: " + Quoted(ActionName(key.action)) +
              ", when: " + Quoted(WhenName(key.when)) +
              ", reservedAs: " + (key.reservedAs ? Quoted(key.reservedAs) : std::string("null")) +
              ", toggles: " + (key.toggles ? "true" : "false") + " },\n";
    }
    js += "  ],\n";
    js += "  // The paces the game plays at, in percent of its own (--speed), slowest first.\n  playSpeeds: [";
    // Both ends are included as long as kFastestPlay lies a whole number of steps above
    // kSlowestSpeed.
    for (unsigned percent = kSlowestSpeed; percent <= kFastestPlay; percent += kSpeedStep)
        js += (percent == kSlowestSpeed ? "" : ", ") + std::to_string(percent);
    js += "],\n};\n";
    // Binary mode keeps each "\n" as one byte on Windows too, so the output has the same line ends
    // on every system.
    std::ofstream out(argv[1], std::ios::binary);
    out << js;
    // Closing flushes the buffered text, so the check after it catches a late write error, such as
    // a full disk, as well as a file that could not be opened.
    out.close();
    if (!out) {
        std::cerr << "controls_table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
