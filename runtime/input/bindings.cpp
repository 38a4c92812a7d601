// runtime/input/bindings.cpp: key and pad-control names, the default layout and the controls file reader.
#include "runtime/input/bindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "classlib/base/keys.h"
#include "classlib/base/quote.h"
#include "runtime/os/file_io.h"
#include "classlib/base/path_text.h"
#include "runtime/runtime.h"

namespace runtime::input {
namespace {

// Translates between input names and codes, and builds the layout that decides which key each
// input gives. LoadBindings starts from the constructor's defaults and lets Read lay the file's
// lines over them; Read resolves names through KeyFromName and PadControlFromName and stores the
// result with BindKey, BindPad and SetToggle. Code 0 means "nothing" throughout. The pad names
// below must stay in PadControl's order, because both pad lookups use the enum's value as the
// index.
constexpr std::string_view kPadNames[kPadControlCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "leftx-",
    "leftx+",
    "lefty-",
    "lefty+",
    "rightx-",
    "rightx+",
    "righty-",
    "righty+",
    "lefttrigger",
    "righttrigger",
};

// Named keys other than letters, digits, F1-F24 and the keypad digits.
const std::pair<std::string_view, std::uint16_t> kKeyNames[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Clear", VK_CLEAR},
    {"Enter", VK_RETURN},
    {"Shift", VK_SHIFT},
    {"Ctrl", VK_CONTROL},
    {"Alt", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"Left", VK_LEFT},
    {"Up", VK_UP},
    {"Right", VK_RIGHT},
    {"Down", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"LeftWindows", VK_LWIN},
    {"RightWindows", VK_RWIN},
    {"Menu", VK_APPS},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"Semicolon", VK_OEM_1},
    {"Equals", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Grave", VK_OEM_3},
    {"LeftBracket", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"RightBracket", VK_OEM_6},
    {"Apostrophe", VK_OEM_7},
    {"NonUSBackslash", VK_OEM_102},
};

// The size test must come first, since std::equal reads as many characters of b as a has. The
// casts matter because tolower is undefined for a negative char, which a non-ASCII byte can be.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into the same text, so nothing is copied. It also takes off the carriage return
// that a file with CRLF line ends leaves on each line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "F7" -> 7, "Numpad3" -> 3 with prefix "Numpad"; -1 when `name` is not prefix + number.
int Numbered(std::string_view name, std::string_view prefix) {
    // One or two digits must follow the prefix, so n stays at 99 or below and can't overflow. "F"
    // alone and "F100" fail here, and so does "NumpadAdd", which KeyFromName then finds in the
    // table. The callers check the range.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 ||
        !SameLetters(name.substr(0, prefix.size()), prefix))
        return -1;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::vector<ReservedKey> WindowKeys(bool dev, bool practice) {
    std::vector<ReservedKey> keys;
    // An entry counts only when FindKeptKey, asked with these modes, gives back that very entry.
    // The test compares addresses, so key must stay a reference: a copy would never match.
    for (const KeptKey& key : kKeptKeys)
        if (key.reservedAs != nullptr && FindKeptKey(key.vk, key.alt, dev, practice) == &key)
            keys.push_back({key.vk, key.reservedAs, key.toggles});
    return keys;
}

std::string_view PadControlName(PadControl control) {
    const auto i = static_cast<std::size_t>(control);
    return i < kPadControlCount ? kPadNames[i] : std::string_view{};
}

std::optional<PadControl> PadControlFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPadControlCount; ++i)
        if (SameLetters(name, kPadNames[i])) return static_cast<PadControl>(i);
    return std::nullopt;
}

// The inverse of KeyFromName for the codes it knows; a code without a name gives an empty string.
std::string KeyName(std::uint16_t vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
    if (vk >= VK_F1 && vk <= VK_F24) return "F" + std::to_string(vk - VK_F1 + 1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return "Numpad" + std::to_string(vk - VK_NUMPAD0);
    for (const auto& [name, code] : kKeyNames)
        if (code == vk) return std::string(name);
    return {};
}

std::optional<std::uint16_t> KeyFromName(std::string_view name) {
    // Single characters come first, so "f" is the letter F while "F5" goes on to Numbered and
    // gives VK_F1 + 4. "F25" is out of range there, matches nothing in the table and ends as no
    // key.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
    }
    if (const int n = Numbered(name, "F"); n >= 1 && n <= 24) return static_cast<std::uint16_t>(VK_F1 + n - 1);
    if (const int n = Numbered(name, "Numpad"); n >= 0 && n <= 9) return static_cast<std::uint16_t>(VK_NUMPAD0 + n);
    for (const auto& [known, code] : kKeyNames)
        if (SameLetters(name, known)) return code;
    return std::nullopt;
}

Bindings::Bindings(bool practice) {
    // Controls not bound here stay at 0, from the initializer of pads_, and so give the form
    // nothing.
    if (practice) BindPad(PadControl::Back, kRewindKey);
    BindPad(PadControl::DpadLeft, 'A');
    BindPad(PadControl::LeftStickLeft, 'A');
    BindPad(PadControl::DpadRight, 'D');
    BindPad(PadControl::LeftStickRight, 'D');
    BindPad(PadControl::LeftShoulder, 'Q');
    BindPad(PadControl::RightShoulder, 'E');
    BindPad(PadControl::A, 'F');
    BindPad(PadControl::X, 'S');
    BindPad(PadControl::B, 'W');
}

std::uint16_t Bindings::ForKey(std::uint16_t vk) const {
    // A missing entry and a stored 0 differ: without an entry the key gives its own code, with a 0
    // it gives nothing.
    const auto it = keys_.find(vk);
    return it == keys_.end() ? vk : it->second;
}

std::uint16_t Bindings::ForPad(PadControl control) const {
    const auto i = static_cast<std::size_t>(control);
    return i < kPadControlCount ? pads_[i] : 0;
}

void Bindings::BindKey(std::uint16_t key, std::uint16_t vk) {
    // Binding a key to itself removes its entry, which keeps the map to rebound keys only and lets
    // a later "key A = A" undo an earlier "key A = B".
    if (key == vk) keys_.erase(key);
    else keys_[key] = vk;
}

void Bindings::BindPad(PadControl control, std::uint16_t vk) {
    const auto i = static_cast<std::size_t>(control);
    if (i < kPadControlCount) pads_[i] = vk;
}

bool Bindings::Toggles(std::uint16_t vk) const { return std::find(toggles_.begin(), toggles_.end(), vk) != toggles_.end(); }

void Bindings::SetToggle(std::uint16_t vk, bool on) {
    // Looking first keeps each key in the list at most once, so a single erase is enough to turn
    // it off.
    const auto it = std::find(toggles_.begin(), toggles_.end(), vk);
    if (on && it == toggles_.end()) toggles_.push_back(vk);
    if (!on && it != toggles_.end()) toggles_.erase(it);
}

void Bindings::Read(std::string_view text, const std::string& fileName, std::vector<std::string>& warnings,
                    const std::vector<ReservedKey>& reserved) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    std::size_t lineNumber = 0;
    std::size_t skipped = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline gives npos: substr then takes all that is left, and the
        // whole text is removed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // The comment is cut before the line is split, so a '#' can't be part of a name or a
        // value.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        const auto warn = [&](const std::string& why) {
            // Counting goes on past the limit because the closing line needs the total: 13 bad
            // lines give 10 messages and then "3 more".
            if (++skipped > kMaxControlsWarnings) return;
            warnings.push_back("'" + classlib::ShownPath(fileName) + "', line " + std::to_string(lineNumber) + ": " + why +
                               "; the line is skipped");
        };
        const auto reservedAs = [&](std::uint16_t vk) {
            return std::find_if(reserved.begin(), reserved.end(), [&](const ReservedKey& r) { return r.vk == vk; });
        };
        const std::size_t eq = line.find('=');
        // Toggle lines are settled before the '=' is required, as they have none. The first word
        // must be exactly "toggle", so "toggle F = A" is refused here, while "toggle=F" falls
        // through and is refused for its kind.
        if (const std::string_view first = line.substr(0, line.find_first_of(" \t")); SameLetters(first, "toggle")) {
            const std::string_view keyName = Trim(line.substr(first.size()));
            const std::optional<std::uint16_t> key = KeyFromName(keyName);
            if (eq != std::string_view::npos || keyName.empty()) {
                warn("expected \"toggle KEY\"");
            } else if (!key) {
                warn("no key is called " + Quote(std::string(keyName), 40));
            } else if (const auto kept = reservedAs(*key); kept != reserved.end() && !kept->toggles) {
                warn(KeyName(*key) + " is the window's " + kept->use + " and can't be toggled");
            } else {
                SetToggle(*key, true);
            }
            continue;
        }
        if (eq == std::string_view::npos) {
            warn("expected \"key NAME = KEY\", \"pad NAME = KEY\" or \"toggle KEY\"");
            continue;
        }
        // For "pad dpright = Space", input is "pad dpright", kind "pad", name "dpright" and
        // keyName "Space". In "key = A" the name is empty, which no lookup knows, so the line is
        // warned about.
        const std::string_view input = Trim(line.substr(0, eq));
        const std::string_view keyName = Trim(line.substr(eq + 1));
        const std::size_t space = input.find_first_of(" \t");
        const std::string_view kind = input.substr(0, space);
        const std::string_view name = space == std::string_view::npos ? std::string_view{} : Trim(input.substr(space));
        // "none" leaves the 0 that unbinds. The key to give is resolved before the kind is looked
        // at, so a line wrong in both gets one warning, about the key.
        std::uint16_t vk = 0;
        if (!SameLetters(keyName, "none")) {
            const std::optional<std::uint16_t> key = KeyFromName(keyName);
            if (!key) {
                warn("no key is called " + Quote(std::string(keyName), 40));
                continue;
            }
            vk = *key;
        }
        if (SameLetters(kind, "key")) {
            const std::optional<std::uint16_t> key = KeyFromName(name);
            if (!key) {
                warn("no key is called " + Quote(std::string(name), 40));
                continue;
            }
            // Only the key being bound is checked, not the one it gives: a reserved key may still
            // stand to the right of the '='. Its toggles flag has no say here, unlike in a toggle
            // line.
            if (const auto kept = reservedAs(*key); kept != reserved.end()) {
                warn(KeyName(*key) + " is the window's " + kept->use + " and can't be bound");
                continue;
            }
            BindKey(*key, vk);
        } else if (SameLetters(kind, "pad")) {
            const std::optional<PadControl> control = PadControlFromName(name);
            if (!control) {
                warn("no pad control is called " + Quote(std::string(name), 40));
                continue;
            }
            BindPad(*control, vk);
        } else {
            warn("expected \"key\", \"pad\" or \"toggle\" before the input's name");
        }
    }
    if (skipped > kMaxControlsWarnings)  // "… and N more", with the one-character ellipsis
        warnings.push_back("\xE2\x80\xA6 and " + std::to_string(skipped - kMaxControlsWarnings) + " more");
}

Bindings LoadBindings(const std::string& file, const std::filesystem::path& defaultFile, std::vector<std::string>& warnings,
                      std::string& error, const std::vector<ReservedKey>& reserved, bool practice) {
    Bindings controls(practice);
    const bool given = !file.empty();
    const std::filesystem::path path = given ? classlib::PathOf(file) : defaultFile;
    if (path.empty()) return controls;
    std::string text, why;
    bool missing = false;
    if (!os::ReadSmallFile(path, kMaxControlsBytes, text, why, missing)) {
        // Only the default file may be absent without a word; a missing file that was asked for
        // goes on to the error below.
        if (!given && missing) return controls;  // no file of one's own yet
        const std::string message = "cannot read the controls file '" + classlib::ShownPath(classlib::TextOf(path)) + "': " + why;
        // The default layout is returned in this case too, so a caller learns of the failure only
        // from error, which is left as it was when all goes well.
        if (given) error = message;
        else warnings.push_back(message + "; the default controls are used");
        return controls;
    }
    controls.Read(text, classlib::TextOf(path), warnings, reserved);
    return controls;
}

}  // namespace runtime::input
