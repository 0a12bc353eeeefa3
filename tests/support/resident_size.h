#pragma once

namespace testsupport {

// Under AddressSanitizer a process's resident size holds the sanitizer's shadow
// memory and the quarantine of freed memory (up to 256 MB), so it says nothing about
// what the program keeps: tests that bound memory check it only without that build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentSizeMeansKept = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kResidentSizeMeansKept = false;
#else
inline constexpr bool kResidentSizeMeansKept = true;
#endif
#else
inline constexpr bool kResidentSizeMeansKept = true;
#endif

}  // namespace testsupport
