// classlib/base/keys.h: virtual-key codes that reach OnKeyDown and OnKeyUp.
#pragma once

#include <cstdint>
#include "classlib/classlib.h"

namespace classlib::base {

// Letters and digits arrive as the code of the capital letter or digit character ('A' 65,
// '0' 48). The named keys below carry the platform's codes.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_CLEAR = 0x0C;  // keypad 5 without Num Lock
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
inline constexpr std::uint16_t VK_MENU = 0x12;  // Alt
inline constexpr std::uint16_t VK_PAUSE = 0x13;
inline constexpr std::uint16_t VK_CAPITAL = 0x14;
inline constexpr std::uint16_t VK_HANGUL = 0x15;
inline constexpr std::uint16_t VK_HANJA = 0x19;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;  // Page Up
inline constexpr std::uint16_t VK_NEXT = 0x22;   // Page Down
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_SELECT = 0x29;
inline constexpr std::uint16_t VK_EXECUTE = 0x2B;
inline constexpr std::uint16_t VK_SNAPSHOT = 0x2C;  // Print Screen
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_HELP = 0x2F;
inline constexpr std::uint16_t VK_LWIN = 0x5B;
inline constexpr std::uint16_t VK_RWIN = 0x5C;
inline constexpr std::uint16_t VK_APPS = 0x5D;  // the Menu key
inline constexpr std::uint16_t VK_SLEEP = 0x5F;
inline constexpr std::uint16_t VK_NUMPAD0 = 0x60;  // to VK_NUMPAD9 0x69, with Num Lock on
inline constexpr std::uint16_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint16_t VK_ADD = 0x6B;
inline constexpr std::uint16_t VK_SEPARATOR = 0x6C;
inline constexpr std::uint16_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint16_t VK_DECIMAL = 0x6E;
inline constexpr std::uint16_t VK_DIVIDE = 0x6F;
inline constexpr std::uint16_t VK_F1 = 0x70;  // to VK_F24 0x87
inline constexpr std::uint16_t VK_F11 = 0x7A;
inline constexpr std::uint16_t VK_F12 = 0x7B;
inline constexpr std::uint16_t VK_F13 = 0x7C;
inline constexpr std::uint16_t VK_F24 = 0x87;
inline constexpr std::uint16_t VK_NUMLOCK = 0x90;
inline constexpr std::uint16_t VK_SCROLL = 0x91;
inline constexpr std::uint16_t VK_OEM_NEC_EQUAL = 0x92;  // keypad =
inline constexpr std::uint16_t VK_BROWSER_BACK = 0xA6;
inline constexpr std::uint16_t VK_BROWSER_FORWARD = 0xA7;
inline constexpr std::uint16_t VK_BROWSER_REFRESH = 0xA8;
inline constexpr std::uint16_t VK_BROWSER_STOP = 0xA9;
inline constexpr std::uint16_t VK_BROWSER_SEARCH = 0xAA;
inline constexpr std::uint16_t VK_BROWSER_FAVORITES = 0xAB;
inline constexpr std::uint16_t VK_BROWSER_HOME = 0xAC;
inline constexpr std::uint16_t VK_VOLUME_MUTE = 0xAD;
inline constexpr std::uint16_t VK_VOLUME_DOWN = 0xAE;
inline constexpr std::uint16_t VK_VOLUME_UP = 0xAF;
inline constexpr std::uint16_t VK_MEDIA_NEXT_TRACK = 0xB0;
inline constexpr std::uint16_t VK_MEDIA_PREV_TRACK = 0xB1;
inline constexpr std::uint16_t VK_MEDIA_STOP = 0xB2;
inline constexpr std::uint16_t VK_MEDIA_PLAY_PAUSE = 0xB3;
inline constexpr std::uint16_t VK_LAUNCH_MAIL = 0xB4;
inline constexpr std::uint16_t VK_LAUNCH_MEDIA_SELECT = 0xB5;
inline constexpr std::uint16_t VK_LAUNCH_APP1 = 0xB6;  // "My Computer"
inline constexpr std::uint16_t VK_LAUNCH_APP2 = 0xB7;  // Calculator
inline constexpr std::uint16_t VK_OEM_1 = 0xBA;        // ; on a US keyboard
inline constexpr std::uint16_t VK_OEM_PLUS = 0xBB;     // =
inline constexpr std::uint16_t VK_OEM_COMMA = 0xBC;
inline constexpr std::uint16_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;
inline constexpr std::uint16_t VK_OEM_2 = 0xBF;    // /
inline constexpr std::uint16_t VK_OEM_3 = 0xC0;    // `
inline constexpr std::uint16_t VK_OEM_4 = 0xDB;    // [
inline constexpr std::uint16_t VK_OEM_5 = 0xDC;    // backslash
inline constexpr std::uint16_t VK_OEM_6 = 0xDD;    // ]
inline constexpr std::uint16_t VK_OEM_7 = 0xDE;    // '
inline constexpr std::uint16_t VK_OEM_102 = 0xE2;  // the extra key left of Z on ISO keyboards
inline constexpr std::uint16_t VK_CRSEL = 0xF7;
inline constexpr std::uint16_t VK_EXSEL = 0xF8;
// What the platform gives a key it has no code for.
inline constexpr std::uint16_t VK_NONE = 0xFF;

// A key the platform has no code for but whose scan code is known arrives as this base plus
// the backend's scan code: above every platform code, so no two keys share one.
inline constexpr std::uint16_t VK_UNMAPPED_BASE = 0x100;

}  // namespace classlib::base
