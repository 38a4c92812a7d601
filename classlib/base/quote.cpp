// classlib/base/quote.cpp: quoting outside text for messages.
#include "classlib/base/quote.h"

#include <algorithm>
#include "classlib/classlib.h"

namespace classlib::base {

std::string Escape(const std::string& raw, std::size_t limit) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    const std::size_t n = std::min(raw.size(), limit);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else (out += "\\x") += {hex[c >> 4], hex[c & 15]};
    }
    return out;
}

std::string Quote(const std::string& raw, std::size_t limit) {
    std::string out = "'";
    for (char c : Escape(raw, limit)) {
        if (c == '\'') out += '\\';
        out += c;
    }
    out += "'";
    if (raw.size() > limit) out += "...";
    return out;
}

}  // namespace classlib::base
