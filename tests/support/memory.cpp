// tests/support/memory.cpp: reads this process's memory from /proc (on Windows from the system)
// and limits its address space.
#include "support/memory.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <fstream>
#include <string>

namespace testing_support {

#ifdef _WIN32

std::int64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<std::int64_t>(counters.WorkingSetSize);
}

std::int64_t AddressSpaceBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return static_cast<std::int64_t>(status.ullTotalVirtual - status.ullAvailVirtual);
}

bool LimitAddressSpace(std::int64_t) { return false; }

#else

namespace {

// The field `key` of /proc/self/status (given in kB there), in bytes.
std::int64_t StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        std::int64_t kb = 0;
        if (word == key && status >> kb) return kb * 1024;
    }
    return 0;
}

}  // namespace

std::int64_t ResidentBytes() { return StatusBytes("VmRSS:"); }

std::int64_t AddressSpaceBytes() { return StatusBytes("VmSize:"); }

bool LimitAddressSpace(std::int64_t room) {
    rlimit limit{};
    limit.rlim_cur = static_cast<rlim_t>(AddressSpaceBytes() + room);
    limit.rlim_max = RLIM_INFINITY;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

#endif

}  // namespace testing_support
