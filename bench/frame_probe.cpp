// bench/frame_probe.cpp: how long a program takes from being started to showing its first
// frame. Starts the program, watches the X display for a viewable top-level window captioned
// "Game" and reads one pixel of it until that pixel has the expected colour; prints the
// milliseconds that took and the CPU milliseconds the program had used by then, then closes the
// program (SIGTERM) and waits for it.
// Usage: frame_probe RRGGBB X Y -- PROGRAM [ARGS...]   (run with DISPLAY set)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // the window may vanish or not be mapped yet

Window FindGameWindow(Display* dpy) {
    Window root_return = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_return, &parent, &children, &count)) return 0;
    for (unsigned i = count; i-- > 0 && found == 0;) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable) continue;
        char* name = nullptr;
        if (XFetchName(dpy, children[i], &name) && name != nullptr) {
            if (std::strcmp(name, "Game") == 0) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// CPU time the process has used so far, all its threads, from /proc/PID/task/*/schedstat.
double CpuMilliseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return -1;
    unsigned long long ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        if (FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long run = 0;
            if (std::fscanf(f, "%llu", &run) == 1) ns += run;
            std::fclose(f);
        }
    }
    closedir(dir);
    return static_cast<double>(ns) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: frame_probe RRGGBB X Y -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const unsigned long want = std::strtoul(argv[1], nullptr, 16);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "frame_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        std::perror("frame_probe: exec");
        _exit(127);
    }
    double ms = -1, cpu_ms = -1;
    Window window = 0;
    for (;;) {
        const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > 20000) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "frame_probe: the program ended before showing its frame\n");
            return 1;
        }
        if (window == 0) window = FindGameWindow(dpy);
        if (window != 0) {
            if (XImage* image = XGetImage(dpy, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
                const unsigned long p = XGetPixel(image, 0, 0);
                XDestroyImage(image);
                auto channel = [p](unsigned long mask) {
                    unsigned long v = p & mask;
                    while (mask != 0 && (mask & 1) == 0) {
                        mask >>= 1;
                        v >>= 1;
                    }
                    return v & 0xFF;
                };
                const unsigned long rgb =
                    channel(visual->red_mask) << 16 | channel(visual->green_mask) << 8 | channel(visual->blue_mask);
                if (rgb == want) {
                    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    cpu_ms = CpuMilliseconds(child);
                    break;
                }
            } else {
                window = 0;  // gone, or not viewable any more (SDL may replace its first window): look again
            }
        }
        usleep(250);
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(dpy);
    if (ms < 0) {
        std::fprintf(stderr, "frame_probe: no frame with colour %06lx at %d,%d within 20 s\n", want, x, y);
        return 1;
    }
    std::printf("%.2f %.2f\n", ms, cpu_ms);
    return 0;
}
