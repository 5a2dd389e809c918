#pragma once

// Whether this build runs under AddressSanitizer or ThreadSanitizer, which keep their own
// allocator and make per-sample work many times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TAMSEL_SANITIZER_BUILD 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define TAMSEL_SANITIZER_BUILD 1
 #endif
#endif

namespace sanitizer_build
{
   #if defined (TAMSEL_SANITIZER_BUILD)
    constexpr bool active = true;
   #else
    constexpr bool active = false;
   #endif
}
