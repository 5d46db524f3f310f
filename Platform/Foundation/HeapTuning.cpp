// The process's heap keeps the memory it has touched instead of handing it back to the system after every
// large release. Memory given back is handed over again page by page on its next use, and page faults are
// costly here: loading a licence's questions frees a few hundred kilobytes at the top of the heap and, with
// glibc's default thresholds, paid for those pages afresh on every load (half again the load's time).
// Blocks up to a few megabytes come from the heap too, so that they are reused rather than mapped and
// unmapped each time. Given when the library is loaded, before any of our code allocates much.
#include <malloc.h>

namespace {

constexpr int kMapThreshold = 4 * 1024 * 1024;
constexpr int kTrimThreshold = 16 * 1024 * 1024;

#if defined(__GLIBC__)
[[maybe_unused]] const bool kHeapTuned =
    mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
#endif

} // namespace
