// tests/fuzz/script_input.cpp: one fuzz input as a replay script: parse, check the error message.
#include <cstdlib>
#include <string>

#include "fuzz_inputs.h"
#include "runtime/session/script.h"

namespace fuzz {

void OneScript(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto events = runtime::session::Parse(text, error);
    if (events) {
        for (const runtime::session::Event& e : *events) {
            if (e.kind == runtime::session::Event::Tick && (e.count < 1 || e.count > 9999999)) std::abort();
            if (e.kind != runtime::session::Event::Tick && (e.key < 0 || e.key > 0xFFFF)) std::abort();
        }
        return;
    }
    // "line N: " and a reason quoting at most a short cut of the script.
    if (error.empty() || error.size() > 400) std::abort();
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
}

}  // namespace fuzz
