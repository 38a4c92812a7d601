// tests/window/virtual_pad.cpp: a gamepad plugged into a running program for the real-window tests,
// loaded with LD_PRELOAD: it takes SDL's event calls, and before each one applies the commands
// the test appended to the file named by VIRTUAL_PAD_COMMANDS, to a virtual game controller.
//
//   attach               plugs the pad in (one at a time)
//   press BUTTON         holds a button, by SDL's name: a, b, x, y, dpright, leftshoulder, ...
//   release BUTTON
//   axis AXIS VALUE      moves an axis, by SDL's name (leftx, righttrigger, ...), to -32768..32767;
//                        the triggers rest at -32768
//   detach               pulls it out
//
// Each command applied is logged, one line "COMMAND: ok" or "COMMAND: failed: WHY", to the file
// named by VIRTUAL_PAD_LOG (stderr without one), so a test knows when the pad is in that state.
// SDL turns the new state into the program's controller events on its next look at the devices,
// within the very call that applied it.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

template <typename F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "virtual pad: no %s after this library: %s\n", name, dlerror());
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

class VirtualPad {
public:
    // Applies every whole command line appended to the commands file since the last call. Not
    // before the program has started SDL's joysticks: until then the commands wait.
    void ApplyCommands() {
        if (busy_ || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
        busy_ = true;  // SDL may call back into an event function while a command is applied
        if (fd_ < 0) {
            const char* path = std::getenv("VIRTUAL_PAD_COMMANDS");
            if (path != nullptr) fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        }
        if (fd_ >= 0) {
            char chunk[4096];
            ssize_t n;
            while ((n = ::read(fd_, chunk, sizeof chunk)) > 0) pending_.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                const std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (line.find_first_not_of(" \t\r") != std::string::npos) Apply(line);
            }
        }
        busy_ = false;
    }

private:
    void Apply(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        const std::string why = Run(command, words);
        Log(line + (why.empty() ? ": ok" : ": failed: " + why));
    }

    // Runs one command; empty on success, else why it failed.
    std::string Run(const std::string& command, std::istringstream& args) {
        std::string name;
        if (command == "attach") {
            if (pad_ != nullptr) return "a pad is already plugged in";
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            // One joystick button per controller button and one axis per controller axis, in
            // SDL's order: the mapping SDL makes for a virtual controller takes them so.
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
            desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
            desc.name = "Test Pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            if (index < 0) return SDL_GetError();
            pad_ = SDL_JoystickOpen(index);
            if (pad_ == nullptr) return SDL_GetError();
            return {};
        }
        if (pad_ == nullptr) return "no pad is plugged in";
        if (command == "press" || command == "release") {
            args >> name;
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
            if (button == SDL_CONTROLLER_BUTTON_INVALID) return "no button named '" + name + "'";
            if (SDL_JoystickSetVirtualButton(pad_, button, command == "press" ? SDL_PRESSED : SDL_RELEASED) != 0)
                return SDL_GetError();
            return {};
        }
        if (command == "axis") {
            int value = 0;
            args >> name >> value;
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
            if (axis == SDL_CONTROLLER_AXIS_INVALID) return "no axis named '" + name + "'";
            if (!args || value < -32768 || value > 32767) return "the value must be -32768..32767";
            if (SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(value)) != 0) return SDL_GetError();
            return {};
        }
        if (command == "detach") {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
            int index = -1;
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
            if (index < 0 || SDL_JoystickDetachVirtual(index) != 0) return SDL_GetError();
            SDL_JoystickClose(pad_);
            pad_ = nullptr;
            return {};
        }
        return "unknown command";
    }

    void Log(const std::string& text) {
        const char* path = std::getenv("VIRTUAL_PAD_LOG");
        FILE* log = path != nullptr ? std::fopen(path, "a") : stderr;
        if (log == nullptr) return;
        std::fprintf(log, "%s\n", text.c_str());
        if (log != stderr) std::fclose(log);
    }

    int fd_ = -1;
    std::string pending_;  // the start of a line not yet ended
    SDL_Joystick* pad_ = nullptr;
    bool busy_ = false;
};

VirtualPad pad;

// The longest SDL waits at a time, so a command written during a long wait is not held up.
constexpr int kSliceMs = 20;

}  // namespace

extern "C" {

int SDL_PollEvent(SDL_Event* event) {
    static const auto next = Next<int (*)(SDL_Event*)>("SDL_PollEvent");
    pad.ApplyCommands();
    return next(event);
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto next = Next<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    if (timeout < 0) return SDL_WaitEvent(event);  // SDL's "no time limit"
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(timeout);
    for (;;) {
        pad.ApplyCommands();
        const Uint64 now = SDL_GetTicks64();
        const int slice = now >= end ? 0 : static_cast<int>(SDL_min(end - now, static_cast<Uint64>(kSliceMs)));
        if (next(event, slice) == 1) return 1;
        if (SDL_GetTicks64() >= end) return 0;
    }
}

int SDL_WaitEvent(SDL_Event* event) {
    static const auto next = Next<int (*)(SDL_Event*)>("SDL_WaitEvent");
    static const auto wait = Next<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return next(event);  // SDL's own error
    for (;;) {
        pad.ApplyCommands();
        if (wait(event, kSliceMs) == 1) return 1;
    }
}

}  // extern "C"
