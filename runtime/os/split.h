// runtime/os/split.h: text held whole cut into its lines, or $PATH into its folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace runtime::os {

// The pieces of `text` that `end` closes, without it, in order. An empty piece between two ends is kept; after
// the last end there is one more piece only when text follows it, so "a\n\nb\n" is "a", "" and "b", and ""
// is none. Called for the start-up's messages (runtime/launch), the recording's header, $PATH and the
// user-dirs file.
inline std::vector<std::string> Split(std::string_view text, char end = '\n') {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::size_t at = text.find(end);
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return pieces;
}

}  // namespace runtime::os
