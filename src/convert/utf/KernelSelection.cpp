// Which kernels this build has and this CPU runs.
//
// The answer comes from what the dynamic loader recorded of the CPU before
// the library was loaded (glibc's <sys/platform/x86.h>), operating system
// support for the wide registers included. Nothing runs at load, nothing is
// cached, and a build that already targets a kernel's instruction set asks
// nothing at all.
#include "utf/Runs.h"
#include "utf/Utf.h"
#include "utf/avx2/Avx2.h"

#if defined(VDI_UTF_HAVE_AVX2) && !(defined(__AVX2__) && defined(__POPCNT__)) && \
    defined(VDI_UTF_LOADER_CPU_FEATURES)
#include "utf/avx2/LoaderCpuFeatures.h"
#define VDI_UTF_ASK_LOADER 1
#endif

namespace vdi::utf {
namespace {

#if defined(VDI_UTF_HAVE_SSE2)
constexpr bool kHaveSse2 = true;
#else
constexpr bool kHaveSse2 = false;
#endif

#if defined(VDI_UTF_HAVE_AVX2)
constexpr bool kHaveAvx2 = true;
#else
constexpr bool kHaveAvx2 = false;
#endif

}  // namespace

#if defined(VDI_UTF_HAVE_AVX2)
bool avx2::cpuRuns() noexcept {
#if defined(__AVX2__) && defined(__POPCNT__)
    return true;
#elif defined(VDI_UTF_ASK_LOADER)
    return vdi_utf_avx2_active() != 0;
#else
    return false;  // no way to ask without state of our own
#endif
}
#endif

bool isBuilt(Kernel kernel) noexcept {
    switch (kernel) {
        case Kernel::scalar:
            return true;
        case Kernel::sse2:
            return kHaveSse2;
        case Kernel::avx2:
            return kHaveAvx2;
    }
    return false;
}

bool isSupported(Kernel kernel) noexcept {
#if defined(VDI_UTF_HAVE_AVX2)
    if (kernel == Kernel::avx2) {
        return avx2::cpuRuns();
    }
#endif
    return isBuilt(kernel);
}

Kernel bestKernel() noexcept {
    return longTextKernel();
}

Kernel longTextKernel() noexcept {
    return isSupported(Kernel::avx2) ? Kernel::avx2 : kShortTextKernel;
}

}  // namespace vdi::utf
