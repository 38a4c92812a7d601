// classlib/base/path_text.cpp: names to paths and back in UTF-8, and paths for messages.
#include "classlib/base/path_text.h"

#include "classlib/base/quote.h"
#include "classlib/classlib.h"

namespace classlib::base {

std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {

// The length of the well-formed UTF-8 character of two to four bytes at `at`, not a C1
// control (U+0080 to U+009F, which a terminal may obey); 0 for anything else.
std::size_t CharacterAt(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(at);
    std::size_t length = 0;
    unsigned code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates, beyond U+10FFFF and C1 controls are shown escaped.
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code < 0xA0) return 0;
    return length;
}

}  // namespace

std::string ShownPath(const std::string& utf8, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size() && i < limit) {
        if (const std::size_t n = CharacterAt(utf8, i); n > 0) {
            if (i + n > limit) break;
            out.append(utf8, i, n);
            i += n;
            continue;
        }
#ifdef _WIN32
        if (utf8[i] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
#endif
        out += Escape(utf8.substr(i, 1), 1);
        ++i;
    }
    return out;
}

}  // namespace classlib::base
