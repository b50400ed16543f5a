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
#ifdef VELTRA_LOADER_CPU_FEATURES
#define VELTRA_CPU_HAS(feature, name) CPU_FEATURE_ACTIVE(feature)
#else
#define VELTRA_CPU_HAS(feature, name) __builtin_cpu_supports(name)
#endif
bool cpu_has_avx() {
  static const bool supported = VELTRA_CPU_HAS(AVX, "avx");
  return supported;
}
bool cpu_has_avx2() {
  static const bool supported = VELTRA_CPU_HAS(AVX2, "avx2");
  return supported;
}
#undef VELTRA_CPU_HAS
#else
bool cpu_has_avx() { return false; }
bool cpu_has_avx2() { return false; }
#endif

}  // namespace veltra
