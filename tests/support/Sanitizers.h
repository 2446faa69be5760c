#pragma once

// What the tests need to know of a build with AddressSanitizer: its frames
// are several times larger and its programs several times slower, so stack
// sizes and bounds on a whole program's run are scaled to keep their checks
// meaningful there.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define LUSTRINE_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUSTRINE_TESTS_ASAN 1
#endif
#endif

#ifdef LUSTRINE_TESTS_ASAN
/// How many times longer a whole program runs under the sanitizers.
inline constexpr int kSanitizerSlowdown = 4;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif
