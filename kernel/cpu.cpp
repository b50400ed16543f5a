// Which vector extensions the processor and the system allow, from the
// features the dynamic loader found when the program started. Asking the
// processor again (what __builtin_cpu_supports and target_clones do, in
// every program that links them, before main) costs about 50 microseconds
// under virtualisation, where each query leaves the guest.
#include "kernel/kernel.h"

// glibc's feature header is C: clang's C++ knows no _Bool in it.
#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#define VELTRA_LOADER_CPU_FEATURES 1
#endif

namespace veltra {

#if defined(__x86_64__) && defined(__GNUC__)
bool cpu_has_avx() {
#ifdef VELTRA_LOADER_CPU_FEATURES
  static const bool supported = CPU_FEATURE_ACTIVE(AVX);
#else
  static const bool supported = __builtin_cpu_supports("avx");
#endif
  return supported;
}

bool cpu_has_avx2() {
#ifdef VELTRA_LOADER_CPU_FEATURES
  static const bool supported = CPU_FEATURE_ACTIVE(AVX2);
#else
  static const bool supported = __builtin_cpu_supports("avx2");
#endif
  return supported;
}
#else
bool cpu_has_avx() { return false; }
bool cpu_has_avx2() { return false; }
#endif

}  // namespace veltra
