// platform/sdl/sdl_keys.cpp: the key-code tables of the SDL backend.
#include "platform/sdl/sdl_keys.h"

#include "classlib/base/keys.h"
#include "platform/platform.h"

namespace platform::sdl {
namespace {

using VK = std::uint16_t;

// Keys whose code never depends on the layout: by scan code. 0 means "not one of these".
VK NamedKey(SDL_Scancode sc, bool num_lock) {
    // SDL numbers F1-F12 in one run and F13-F24 in another, with other keys between, so each run
    // needs its own range check. Inside a run the distance from its first key carries over: F5 is
    // 4 past F1 and gives VK_F1 + 4.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<VK>(VK_F1 + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return static_cast<VK>(VK_F13 + (sc - SDL_SCANCODE_F13));
    // SDL numbers the keypad 1 to 9 and then 0, so this range leaves out KP_0, which the switch
    // below handles.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        // Without Num Lock the keypad is the editing block: 1 End, 2 Down, 3 Page Down, ...
        static constexpr VK kEditing[9] = {VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
        // Counts from zero for the key marked 1, so it indexes kEditing directly while the number
        // code needs the extra 1. Keypad 7 gives 6: VK_NUMPAD0 + 1 + 6 with Num Lock on,
        // kEditing[6] = VK_HOME with it off.
        const int digit = sc - SDL_SCANCODE_KP_1;
        return num_lock ? static_cast<VK>(VK_NUMPAD0 + 1 + digit) : kEditing[digit];
    }
    switch (sc) {
        case SDL_SCANCODE_KP_0: return num_lock ? VK_NUMPAD0 : VK_INSERT;
        // KP_PERIOD follows Num Lock like the digits; KP_DECIMAL is a separate scan code and gives
        // the decimal code in either state.
        case SDL_SCANCODE_KP_PERIOD: return num_lock ? VK_DECIMAL : VK_DELETE;
        case SDL_SCANCODE_KP_DECIMAL: return VK_DECIMAL;
        case SDL_SCANCODE_KP_PLUS: return VK_ADD;
        case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
        case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
        case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
        // Shares its code with the main Enter key, so a receiver of the code alone can't tell the
        // two apart.
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        case SDL_SCANCODE_KP_EQUALS: return VK_OEM_NEC_EQUAL;
        case SDL_SCANCODE_KP_COMMA:
        case SDL_SCANCODE_SEPARATOR: return VK_SEPARATOR;
        case SDL_SCANCODE_KP_CLEAR:
        case SDL_SCANCODE_CLEAR: return VK_CLEAR;
        case SDL_SCANCODE_KP_TAB: return VK_TAB;
        case SDL_SCANCODE_KP_BACKSPACE: return VK_BACK;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2: return VK_RETURN;
        case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE: return VK_BACK;
        case SDL_SCANCODE_TAB: return VK_TAB;
        case SDL_SCANCODE_SPACE: return VK_SPACE;
        // Left and right collapse into one code for Shift, Ctrl and Alt, while the two GUI keys
        // below keep their sides. With both Shift keys held, releasing one reports the same code
        // as the other still down.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return VK_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return VK_MENU;
        case SDL_SCANCODE_LGUI: return VK_LWIN;
        case SDL_SCANCODE_RGUI: return VK_RWIN;
        case SDL_SCANCODE_APPLICATION:
        case SDL_SCANCODE_MENU: return VK_APPS;
        case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
        case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
        case SDL_SCANCODE_PRINTSCREEN:
        case SDL_SCANCODE_SYSREQ: return VK_SNAPSHOT;
        case SDL_SCANCODE_PAUSE: return VK_PAUSE;
        case SDL_SCANCODE_INSERT: return VK_INSERT;
        case SDL_SCANCODE_DELETE: return VK_DELETE;
        case SDL_SCANCODE_HOME: return VK_HOME;
        case SDL_SCANCODE_END: return VK_END;
        // Two different SDL scan codes, both meaning VK_PRIOR, the platform's name for Page Up;
        // Page Down is VK_NEXT.
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_PRIOR: return VK_PRIOR;
        case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
        case SDL_SCANCODE_LEFT: return VK_LEFT;
        case SDL_SCANCODE_RIGHT: return VK_RIGHT;
        case SDL_SCANCODE_UP: return VK_UP;
        case SDL_SCANCODE_DOWN: return VK_DOWN;
        case SDL_SCANCODE_SELECT: return VK_SELECT;
        case SDL_SCANCODE_EXECUTE: return VK_EXECUTE;
        case SDL_SCANCODE_HELP: return VK_HELP;
        case SDL_SCANCODE_CRSEL: return VK_CRSEL;
        case SDL_SCANCODE_EXSEL: return VK_EXSEL;
        case SDL_SCANCODE_LANG1: return VK_HANGUL;
        case SDL_SCANCODE_LANG2: return VK_HANJA;
        case SDL_SCANCODE_SLEEP: return VK_SLEEP;
        case SDL_SCANCODE_MUTE:
        case SDL_SCANCODE_AUDIOMUTE: return VK_VOLUME_MUTE;
        case SDL_SCANCODE_VOLUMEDOWN: return VK_VOLUME_DOWN;
        case SDL_SCANCODE_VOLUMEUP: return VK_VOLUME_UP;
        case SDL_SCANCODE_AUDIONEXT: return VK_MEDIA_NEXT_TRACK;
        case SDL_SCANCODE_AUDIOPREV: return VK_MEDIA_PREV_TRACK;
        case SDL_SCANCODE_AUDIOSTOP: return VK_MEDIA_STOP;
        case SDL_SCANCODE_AUDIOPLAY: return VK_MEDIA_PLAY_PAUSE;
        case SDL_SCANCODE_MEDIASELECT: return VK_LAUNCH_MEDIA_SELECT;
        case SDL_SCANCODE_MAIL: return VK_LAUNCH_MAIL;
        case SDL_SCANCODE_COMPUTER: return VK_LAUNCH_APP1;
        case SDL_SCANCODE_CALCULATOR: return VK_LAUNCH_APP2;
        case SDL_SCANCODE_WWW:
        case SDL_SCANCODE_AC_HOME: return VK_BROWSER_HOME;
        case SDL_SCANCODE_AC_SEARCH: return VK_BROWSER_SEARCH;
        case SDL_SCANCODE_AC_BACK: return VK_BROWSER_BACK;
        case SDL_SCANCODE_AC_FORWARD: return VK_BROWSER_FORWARD;
        case SDL_SCANCODE_AC_STOP: return VK_BROWSER_STOP;
        case SDL_SCANCODE_AC_REFRESH: return VK_BROWSER_REFRESH;
        case SDL_SCANCODE_AC_BOOKMARKS: return VK_BROWSER_FAVORITES;
        // Also the way out for letters, digits and punctuation: 0 sends VirtualKey on to its
        // character rules.
        default: return 0;
    }
}

// The punctuation keys of a US keyboard, by the symbol they type there.
VK UsPunctuation(SDL_Keycode sym) {
    // Goes by the label and not the place: the German minus key sits where a US keyboard has the
    // slash, and gives VK_OEM_MINUS here, where UsPosition would give VK_OEM_2.
    switch (sym) {
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
    }
}

// The code a character key has on a US keyboard, by its place. 0 for keys that are not
// character keys.
VK UsPosition(SDL_Scancode sc) {
    // SDL names letter scan codes after the US layout, so the key typing a Cyrillic letter in the
    // US A position still gives 'A'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<VK>('A' + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<VK>('1' + (sc - SDL_SCANCODE_1));
    switch (sc) {
        // Scan codes run 1 to 9 and then 0, but the character '0' comes before '1', so zero can't
        // join the range above.
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
        case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
        case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
        case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
        case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
        case SDL_SCANCODE_SLASH: return VK_OEM_2;
        case SDL_SCANCODE_GRAVE: return VK_OEM_3;
        case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
        case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
        case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
        // The extra key beside the left Shift on ISO keyboards. It gets this code only if its
        // symbol matched nothing earlier: where it types a backslash, UsPunctuation has already
        // given VK_OEM_5.
        case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
        default: return 0;
    }
}

// Covers all ten digit keys because SDL places the scan code of 0 directly after that of 9.
bool IsDigitRow(SDL_Scancode sc) { return sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0; }

}  // namespace

// Tries the rules from most to least specific, and the first nonzero code wins: fixed keys, then
// labels, then US positions. Reordering them changes the codes on non-US layouts.
std::uint16_t VirtualKey(const SDL_Keysym& key) {
    const SDL_Scancode sc = key.scancode;
    if (const VK named = NamedKey(sc, (key.mod & KMOD_NUM) != 0)) return named;

    // Character keys: a Latin letter by its label, wherever the layout puts it (AZERTY's A).
    const SDL_Keycode sym = key.sym;
    // SDL's symbol ignores Shift, so comparing with the lowercase range is enough. AZERTY's A key
    // sits at the US Q position and gives 'A' here; by place it would give 'Q'.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<VK>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<VK>('0' + (sym - SDLK_0));
    // The digit row gives its digits also where the layout types symbols there (AZERTY).
    if (IsDigitRow(sc)) return UsPosition(sc);
    // Must stay after the digit row check: AZERTY's 6 key types a minus when unshifted, and would
    // otherwise give VK_OEM_MINUS instead of '6'.
    if (const VK punctuation = UsPunctuation(sym)) return punctuation;
    // Anything else (a Cyrillic or Greek letter, an accented letter, a symbol that has no key
    // of its own on a US keyboard): the code of the US key in that place.
    if (const VK placed = UsPosition(sc)) return placed;

    // Adding the scan code keeps two unmapped keys from sharing one code.
    if (sc != SDL_SCANCODE_UNKNOWN) return static_cast<VK>(VK_UNMAPPED_BASE + sc);
    // Reached only when the scan code is unknown and the symbol is no letter, digit or listed
    // punctuation; a known symbol without a scan code has already returned above.
    return VK_NONE;
}

}  // namespace platform::sdl
