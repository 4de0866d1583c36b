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
#include "utf/avx512/Avx512.h"

#include <algorithm>
#include <iterator>

#if defined(VDI_UTF_LOADER_CPU_FEATURES)
#include "utf/LoaderCpuFeatures.h"
#endif

namespace vdi::utf {

#if defined(VDI_UTF_HAVE_AVX2)
bool avx2::cpuRuns() noexcept {
#if defined(__AVX2__) && defined(__POPCNT__)
    return true;
#elif defined(VDI_UTF_LOADER_CPU_FEATURES)
    return vdi_utf_avx2_active() != 0;
#else
    return false;  // no way to ask without state of our own
#endif
}
#endif

#if defined(VDI_UTF_HAVE_AVX512)
bool avx512::cpuRuns() noexcept {
#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VBMI__) && \
    defined(__AVX512VBMI2__) && defined(__BMI2__) && defined(__POPCNT__)
    return true;
#elif defined(VDI_UTF_LOADER_CPU_FEATURES)
    return vdi_utf_avx512_active() != 0;
#else
    return false;
#endif
}
#endif

// The kernels this build has for its target.
constexpr Kernel kBuilt[] = {
    Kernel::scalar,
#if defined(VDI_UTF_HAVE_SSE2)
    Kernel::sse2,
#endif
#if defined(VDI_UTF_HAVE_AVX2)
    Kernel::avx2,
#endif
#if defined(VDI_UTF_HAVE_AVX512)
    Kernel::avx512,
#endif
};

bool isBuilt(Kernel kernel) noexcept {
    return std::find(std::begin(kBuilt), std::end(kBuilt), kernel) != std::end(kBuilt);
}

bool isSupported(Kernel kernel) noexcept {
    switch (kernel) {
#if defined(VDI_UTF_HAVE_AVX2)
        case Kernel::avx2:
            return avx2::cpuRuns();
#endif
#if defined(VDI_UTF_HAVE_AVX512)
        case Kernel::avx512:
            return avx512::cpuRuns();
#endif
        default:
            return isBuilt(kernel);
    }
}

Kernel bestKernel() noexcept {
    return longTextKernel();
}

// The widest kernel the CPU runs.
Kernel longTextKernel() noexcept {
    for (auto info = std::end(kKernels); info != std::begin(kKernels);) {
        --info;
        if (isSupported(info->kernel)) {
            return info->kernel;
        }
    }
    return Kernel::scalar;
}

}  // namespace vdi::utf
