#include "AsciiKernels.h"
#include "Avx2.h"
#include "Utf.h"

namespace vdi::utf {

bool isSupported(Kernel kernel) noexcept {
    switch (kernel) {
        case Kernel::scalar:
            return true;
        case Kernel::sse2:
#if defined(VDI_UTF_HAVE_SSE2)
            return true;
#else
            return false;
#endif
        case Kernel::avx2:
#if defined(VDI_UTF_HAVE_AVX2)
            // Reads what the runtime found at start-up, operating system
            // support for the wide registers included.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
#else
            return false;
#endif
    }
    return false;
}

Kernel bestKernel() noexcept {
    if (isSupported(Kernel::avx2)) {
        return Kernel::avx2;
    }
    return isSupported(Kernel::sse2) ? Kernel::sse2 : Kernel::scalar;
}

}  // namespace vdi::utf
