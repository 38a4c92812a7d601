// runtime/input/kept_keys.cpp: looking keys up in the table of the keys the window keeps.
#include "runtime/input/kept_keys.h"

#include "runtime/runtime.h"

namespace runtime::input {

namespace {
bool Applies(const KeptKey& key, bool dev, bool practice, bool watching) {
    switch (key.when) {
        case KeptWhen::Always: return true;
        case KeptWhen::Dev: return dev;
        case KeptWhen::Practice: return practice;
        case KeptWhen::Watching: return watching;
    }
    return false;
}
}  // namespace

const KeptKey* FindKeptKey(std::uint16_t vk, bool alt, bool dev, bool practice, bool watching) {
    for (const KeptKey& key : kKeptKeys)
        if (key.vk == vk && (!key.alt || alt) && Applies(key, dev, practice, watching)) return &key;
    return nullptr;
}

}  // namespace runtime::input
