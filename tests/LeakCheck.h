// Asks the leak checker, where the build has one, whether memory has been
// lost so far in this process: a test calls it after loading damaged inputs.
// It reports each leak with its stack on standard error.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_LEAK_CHECK 1
#endif
#endif

#ifdef VL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

inline bool LeaksFound()
{
#ifdef VL_LEAK_CHECK
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}
