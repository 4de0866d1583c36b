#include "AsciiKernels.h"
#include "Avx2.h"
#include "Utf.h"

namespace vdi::utf {
namespace {

#if defined(VDI_UTF_HAVE_SSE2)
constexpr bool kHaveSse2 = true;
#else
constexpr bool kHaveSse2 = false;
#endif

bool cpuHasAvx2() noexcept {
#if defined(VDI_UTF_HAVE_AVX2)
    // Reads what the runtime found at start-up, operating system support
    // for the wide registers included.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

}  // namespace

bool isSupported(Kernel kernel) noexcept {
    switch (kernel) {
        case Kernel::scalar:
            return true;
        case Kernel::sse2:
            return kHaveSse2;
        case Kernel::avx2:
            return cpuHasAvx2();
    }
    return false;
}

Kernel bestKernel() noexcept {
    if (cpuHasAvx2()) {
        return Kernel::avx2;
    }
    return kHaveSse2 ? Kernel::sse2 : Kernel::scalar;
}

}  // namespace vdi::utf
