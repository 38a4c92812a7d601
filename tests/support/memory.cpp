// tests/support/memory.cpp: reads this process's memory from /proc and limits its address space.
#include "support/memory.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace testing_support {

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

}  // namespace testing_support
