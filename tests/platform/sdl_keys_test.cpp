// tests/platform/sdl_keys_test.cpp: the virtual-key codes SDL's keys give under several keyboard
// layouts: letters by their Latin label else by the US place, named keys, the keypad, none dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "classlib/base/keys.h"
#include "platform/sdl/sdl_keys.h"

namespace {

// Zeroes the whole SDL_Keysym first, so the fields not passed in hold nothing random. The modifier
// state defaults to none, and callers that test Num Lock or Shift pass it.
SDL_Keysym Key(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Keysym k{};
    k.scancode = sc;
    k.sym = sym;
    k.mod = mod;
    return k;
}

// The letter and digit keys as SDL reports them under three layouts: scan code (the US key in
// that place) and the symbol the layout puts there.
struct LayoutKey {
    SDL_Scancode sc;
    // SDL gives a printable key the Unicode number of its unshifted symbol, so 0x439 is a Cyrillic
    // letter and 'q' a Latin one. Codes picks one of these three columns through a pointer to
    // member.
    SDL_Keycode us, fr, ru;
};
// Accented letters lie outside a to z, so they do not count as Latin labels: the keys that carry
// them must get their code from the place.
constexpr SDL_Keycode kE_acute = 0xE9, kE_grave = 0xE8, kC_cedilla = 0xE7, kA_grave = 0xE0, kU_grave = 0xF9;
// Each column has to supply the whole alphabet and all ten digits, by label or by place, or the
// exactly-once test finds a count of 0. That is why some punctuation keys are here: without the
// semicolon row the French column would lose its M, and without the M row the US and Russian
// columns would lose theirs.
const LayoutKey kLayouts[] = {
    {SDL_SCANCODE_Q, 'q', 'a', 0x439},
    {SDL_SCANCODE_W, 'w', 'z', 0x446},
    {SDL_SCANCODE_E, 'e', 'e', 0x443},
    {SDL_SCANCODE_R, 'r', 'r', 0x43A},
    {SDL_SCANCODE_T, 't', 't', 0x435},
    {SDL_SCANCODE_Y, 'y', 'y', 0x43D},
    {SDL_SCANCODE_U, 'u', 'u', 0x433},
    {SDL_SCANCODE_I, 'i', 'i', 0x448},
    {SDL_SCANCODE_O, 'o', 'o', 0x449},
    {SDL_SCANCODE_P, 'p', 'p', 0x437},
    {SDL_SCANCODE_LEFTBRACKET, '[', SDLK_CARET, 0x445},
    {SDL_SCANCODE_RIGHTBRACKET, ']', '$', 0x44A},
    {SDL_SCANCODE_A, 'a', 'q', 0x444},
    {SDL_SCANCODE_S, 's', 's', 0x44B},
    {SDL_SCANCODE_D, 'd', 'd', 0x432},
    {SDL_SCANCODE_F, 'f', 'f', 0x430},
    {SDL_SCANCODE_G, 'g', 'g', 0x43F},
    {SDL_SCANCODE_H, 'h', 'h', 0x440},
    {SDL_SCANCODE_J, 'j', 'j', 0x43E},
    {SDL_SCANCODE_K, 'k', 'k', 0x43B},
    {SDL_SCANCODE_L, 'l', 'l', 0x434},
    {SDL_SCANCODE_SEMICOLON, ';', 'm', 0x436},
    {SDL_SCANCODE_APOSTROPHE, '\'', kU_grave, 0x44D},
    {SDL_SCANCODE_Z, 'z', 'w', 0x44F},
    {SDL_SCANCODE_X, 'x', 'x', 0x447},
    {SDL_SCANCODE_C, 'c', 'c', 0x441},
    {SDL_SCANCODE_V, 'v', 'v', 0x43C},
    {SDL_SCANCODE_B, 'b', 'b', 0x438},
    {SDL_SCANCODE_N, 'n', 'n', 0x442},
    {SDL_SCANCODE_M, 'm', ',', 0x44C},
    {SDL_SCANCODE_COMMA, ',', ';', 0x431},
    {SDL_SCANCODE_PERIOD, '.', ':', 0x44E},
    {SDL_SCANCODE_SLASH, '/', '!', '.'},
    {SDL_SCANCODE_1, '1', '&', '1'},
    {SDL_SCANCODE_2, '2', kE_acute, '2'},
    {SDL_SCANCODE_3, '3', '"', '3'},
    {SDL_SCANCODE_4, '4', '\'', '4'},
    {SDL_SCANCODE_5, '5', '(', '5'},
    {SDL_SCANCODE_6, '6', '-', '6'},
    {SDL_SCANCODE_7, '7', kE_grave, '7'},
    {SDL_SCANCODE_8, '8', '_', '8'},
    {SDL_SCANCODE_9, '9', kC_cedilla, '9'},
    {SDL_SCANCODE_0, '0', kA_grave, '0'},
};

// Runs one layout's column through VirtualKey with no modifiers held and files the results by scan
// code. The table lists each scan code once, so no entry overwrites another.
std::map<SDL_Scancode, std::uint16_t> Codes(SDL_Keycode LayoutKey::*layout) {
    std::map<SDL_Scancode, std::uint16_t> codes;
    for (const auto& k : kLayouts) codes[k.sc] = platform::sdl::VirtualKey(Key(k.sc, k.*layout));
    return codes;
}

// Catches two keys that collide on one code as well as a letter no key gives. On AZERTY the key in
// the US Q place must give A and the one in the A place Q; taking one by label and the other by
// place would give the same letter twice and leave the other out.
TEST(KeyCodes, EveryLayoutGivesEachLetterAndDigitExactlyOnce) {
    for (auto layout : {&LayoutKey::us, &LayoutKey::fr, &LayoutKey::ru}) {
        // A multiset, because a set would hide a code that two keys share.
        std::multiset<std::uint16_t> codes;
        for (auto [sc, vk] : Codes(layout)) codes.insert(vk);
        // The virtual-key codes of letters and digits are their upper-case ASCII values, so the
        // characters themselves serve as the expected codes. The cast matches the multiset's
        // element type.
        for (int c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(codes.count(static_cast<std::uint16_t>(c)), 1u) << char(c);
        for (int c = '0'; c <= '9'; ++c) EXPECT_EQ(codes.count(static_cast<std::uint16_t>(c)), 1u) << char(c);
    }
}

// Pins down which key gives which code; the exactly-once test would still pass if two letters were
// swapped.
TEST(KeyCodes, LettersByLatinLabelElseByUsPlace) {
    const auto us = Codes(&LayoutKey::us), fr = Codes(&LayoutKey::fr), ru = Codes(&LayoutKey::ru);
    struct Case {
        SDL_Scancode sc;
        std::uint16_t us, fr, ru;
    };
    // Columns are the expected codes, not the symbols typed. In the French one, the semicolon
    // place types 'm' and gives 'M', while the M place types ',' and gives the comma's code. The
    // left bracket place types '^', which is no US key's unshifted symbol, so it keeps the US
    // place's code, VK_OEM_4.
    const Case cases[] = {
        // The game's keys: AZERTY by label, Cyrillic by the US place.
        {SDL_SCANCODE_W, 'W', 'Z', 'W'},
        {SDL_SCANCODE_S, 'S', 'S', 'S'},
        {SDL_SCANCODE_D, 'D', 'D', 'D'},
        {SDL_SCANCODE_A, 'A', 'Q', 'A'},
        {SDL_SCANCODE_E, 'E', 'E', 'E'},
        {SDL_SCANCODE_Q, 'Q', 'A', 'Q'},
        {SDL_SCANCODE_F, 'F', 'F', 'F'},
        {SDL_SCANCODE_Z, 'Z', 'W', 'Z'},
        // AZERTY's M sits where US has ';'; its ',' key where US has M.
        {SDL_SCANCODE_SEMICOLON, classlib::VK_OEM_1, 'M', classlib::VK_OEM_1},
        {SDL_SCANCODE_M, 'M', classlib::VK_OEM_COMMA, 'M'},
        // Symbols with no US key of their own, and Cyrillic letters in punctuation places.
        {SDL_SCANCODE_LEFTBRACKET, classlib::VK_OEM_4, classlib::VK_OEM_4, classlib::VK_OEM_4},
        {SDL_SCANCODE_APOSTROPHE, classlib::VK_OEM_7, classlib::VK_OEM_7, classlib::VK_OEM_7},
        {SDL_SCANCODE_PERIOD, classlib::VK_OEM_PERIOD, classlib::VK_OEM_PERIOD, classlib::VK_OEM_PERIOD},
        // The digit row gives digits whatever it types.
        {SDL_SCANCODE_2, '2', '2', '2'},
        {SDL_SCANCODE_0, '0', '0', '0'},
    };
    for (const auto& c : cases) {
        // at() throws for a scan code absent from kLayouts, so a case added here without its row
        // there fails instead of comparing with a default 0.
        EXPECT_EQ(us.at(c.sc), c.us) << "US " << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(fr.at(c.sc), c.fr) << "French " << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(ru.at(c.sc), c.ru) << "Russian " << SDL_GetScancodeName(c.sc);
    }
}

// The symbol stays SDLK_d throughout, as SDL reports the unshifted symbol whatever is held; only
// the modifier bits vary. The code is the capital 'D' each time, with Shift or without.
TEST(KeyCodes, LetterCodeIgnoresShiftCapsAndCtrl) {
    for (Uint16 mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS, KMOD_RCTRL, KMOD_LALT})
        EXPECT_EQ(platform::sdl::VirtualKey(Key(SDL_SCANCODE_D, SDLK_d, mod)), 'D') << mod;
}

TEST(KeyCodes, NamedKeys) {
    using namespace classlib;
    struct Case {
        SDL_Scancode sc;
        // Either 0 or KMOD_NUM; the failure message below reads any other value as Num Lock too.
        Uint16 mod;
        std::uint16_t vk;
    };
    const Uint16 num = KMOD_NUM;
    // Some rows sit at the edges of number ranges. Function keys count up from 0x70, so F12 is
    // 0x7B and F13 is 0x7C, though SDL's scan codes jump between those two. Keypad digits are 0x60
    // plus the digit, and SDL numbers keypad 0 after keypad 9, so 0 cannot be worked out as "one
    // before 1". The same keypad key appears twice where Num Lock changes its code: keypad 1 gives
    // 0x61 with it and VK_END without.
    const Case cases[] = {
        {SDL_SCANCODE_NUMLOCKCLEAR, 0, VK_NUMLOCK},
        {SDL_SCANCODE_SCROLLLOCK, 0, VK_SCROLL},
        {SDL_SCANCODE_PRINTSCREEN, 0, VK_SNAPSHOT},
        {SDL_SCANCODE_PAUSE, 0, VK_PAUSE},
        {SDL_SCANCODE_APPLICATION, 0, VK_APPS},
        {SDL_SCANCODE_LGUI, 0, VK_LWIN},
        {SDL_SCANCODE_RGUI, 0, VK_RWIN},
        {SDL_SCANCODE_CAPSLOCK, 0, VK_CAPITAL},
        {SDL_SCANCODE_LSHIFT, 0, VK_SHIFT},
        {SDL_SCANCODE_RSHIFT, 0, VK_SHIFT},
        {SDL_SCANCODE_LCTRL, 0, VK_CONTROL},
        {SDL_SCANCODE_RALT, 0, VK_MENU},
        {SDL_SCANCODE_RETURN, 0, VK_RETURN},
        {SDL_SCANCODE_ESCAPE, 0, VK_ESCAPE},
        {SDL_SCANCODE_SPACE, 0, VK_SPACE},
        {SDL_SCANCODE_TAB, 0, VK_TAB},
        {SDL_SCANCODE_BACKSPACE, 0, VK_BACK},
        {SDL_SCANCODE_INSERT, 0, VK_INSERT},
        {SDL_SCANCODE_PAGEUP, 0, VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, 0, VK_NEXT},
        {SDL_SCANCODE_LEFT, 0, VK_LEFT},
        {SDL_SCANCODE_DOWN, 0, VK_DOWN},
        {SDL_SCANCODE_F1, 0, 0x70},
        {SDL_SCANCODE_F11, 0, 0x7A},
        {SDL_SCANCODE_F12, 0, 0x7B},
        {SDL_SCANCODE_F13, 0, 0x7C},
        {SDL_SCANCODE_F24, 0, 0x87},
        // The keypad: operators always, digits with Num Lock, the editing block without.
        {SDL_SCANCODE_KP_PLUS, 0, VK_ADD},
        {SDL_SCANCODE_KP_MINUS, num, VK_SUBTRACT},
        {SDL_SCANCODE_KP_MULTIPLY, 0, VK_MULTIPLY},
        {SDL_SCANCODE_KP_DIVIDE, num, VK_DIVIDE},
        {SDL_SCANCODE_KP_ENTER, 0, VK_RETURN},
        {SDL_SCANCODE_KP_0, num, 0x60},
        {SDL_SCANCODE_KP_0, 0, VK_INSERT},
        {SDL_SCANCODE_KP_1, num, 0x61},
        {SDL_SCANCODE_KP_1, 0, VK_END},
        {SDL_SCANCODE_KP_2, 0, VK_DOWN},
        {SDL_SCANCODE_KP_3, 0, VK_NEXT},
        {SDL_SCANCODE_KP_4, 0, VK_LEFT},
        {SDL_SCANCODE_KP_5, num, 0x65},
        {SDL_SCANCODE_KP_5, 0, VK_CLEAR},
        {SDL_SCANCODE_KP_6, 0, VK_RIGHT},
        {SDL_SCANCODE_KP_7, 0, VK_HOME},
        {SDL_SCANCODE_KP_8, 0, VK_UP},
        {SDL_SCANCODE_KP_9, num, 0x69},
        {SDL_SCANCODE_KP_9, 0, VK_PRIOR},
        {SDL_SCANCODE_KP_PERIOD, num, VK_DECIMAL},
        {SDL_SCANCODE_KP_PERIOD, 0, VK_DELETE},
        // Browser and media keys.
        {SDL_SCANCODE_AC_BACK, 0, VK_BROWSER_BACK},
        {SDL_SCANCODE_AC_FORWARD, 0, VK_BROWSER_FORWARD},
        {SDL_SCANCODE_AC_REFRESH, 0, VK_BROWSER_REFRESH},
        {SDL_SCANCODE_AC_STOP, 0, VK_BROWSER_STOP},
        {SDL_SCANCODE_AC_SEARCH, 0, VK_BROWSER_SEARCH},
        {SDL_SCANCODE_AC_BOOKMARKS, 0, VK_BROWSER_FAVORITES},
        {SDL_SCANCODE_AC_HOME, 0, VK_BROWSER_HOME},
        {SDL_SCANCODE_AUDIOMUTE, 0, VK_VOLUME_MUTE},
        {SDL_SCANCODE_VOLUMEDOWN, 0, VK_VOLUME_DOWN},
        {SDL_SCANCODE_VOLUMEUP, 0, VK_VOLUME_UP},
        {SDL_SCANCODE_AUDIONEXT, 0, VK_MEDIA_NEXT_TRACK},
        {SDL_SCANCODE_AUDIOPREV, 0, VK_MEDIA_PREV_TRACK},
        {SDL_SCANCODE_AUDIOSTOP, 0, VK_MEDIA_STOP},
        {SDL_SCANCODE_AUDIOPLAY, 0, VK_MEDIA_PLAY_PAUSE},
        {SDL_SCANCODE_MAIL, 0, VK_LAUNCH_MAIL},
        {SDL_SCANCODE_MEDIASELECT, 0, VK_LAUNCH_MEDIA_SELECT},
        {SDL_SCANCODE_CALCULATOR, 0, VK_LAUNCH_APP2},
        {SDL_SCANCODE_COMPUTER, 0, VK_LAUNCH_APP1},
        // Keys the platform has no code for: a code of their own above the platform's range.
        {SDL_SCANCODE_POWER, 0, static_cast<std::uint16_t>(VK_UNMAPPED_BASE + SDL_SCANCODE_POWER)},
        {SDL_SCANCODE_EJECT, 0, static_cast<std::uint16_t>(VK_UNMAPPED_BASE + SDL_SCANCODE_EJECT)},
        {SDL_SCANCODE_UNKNOWN, 0, VK_NONE},
    };
    // The symbol comes from SDL's own keymap, so the table needs to list only scan code, modifiers
    // and result.
    for (const auto& c : cases)
        EXPECT_EQ(platform::sdl::VirtualKey(Key(c.sc, SDL_GetKeyFromScancode(c.sc), c.mod)), c.vk)
            << SDL_GetScancodeName(c.sc) << (c.mod ? " with Num Lock" : "");
}

TEST(KeyCodes, NoKeyIsDropped) {
    // Every scan code SDL knows, with its US symbol, gives a code the form can see.
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        // Starts at 1 because 0 is SDL_SCANCODE_UNKNOWN, which stands for no key. The range also
        // takes in numbers SDL has given to no key, and these must yield a nonzero code as well.
        const auto scancode = static_cast<SDL_Scancode>(sc);
        // Prints the number, not the name, since many scan codes have an empty name.
        EXPECT_NE(platform::sdl::VirtualKey(Key(scancode, SDL_GetKeyFromScancode(scancode))), 0) << sc;
    }
}

}  // namespace
