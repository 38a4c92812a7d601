// tests/support/memory.h: this process's memory as the system reports it, a limit on its address
// space, and whether the address sanitizer is built in (it changes what either means).
#pragma once

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define GAME_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_TEST_ASAN 1
#endif
#endif

namespace testing_support {

// The address sanitizer reserves address space beyond any limit set here and keeps freed blocks
// in quarantine on purpose: measures of either tell nothing under it.
#ifdef GAME_TEST_ASAN
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Resident memory (VmRSS) and address space in use (VmSize), from /proc/self/status; on Windows
// the working set and the virtual memory in use. 0 when the system does not say.
std::int64_t ResidentBytes();
std::int64_t AddressSpaceBytes();

// Limits the address space to what is in use now plus `room` bytes; false when refused. Windows
// has no such limit for a process.
#ifdef _WIN32
inline constexpr bool kAddressSpaceLimit = false;
#else
inline constexpr bool kAddressSpaceLimit = true;
#endif
bool LimitAddressSpace(std::int64_t room);

}  // namespace testing_support
