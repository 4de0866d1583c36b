// The AVX-512 kernel, for CPUs with AVX512BW, VBMI and VBMI2 (Ice Lake and
// later, Zen 4 and later). Only its own functions are compiled for these
// instructions; call them only where isSupported(Kernel::avx512). It uses
// 64-bit instructions, so it is built for x86-64 alone.
#pragma once

#include "utf/vector/WideKernel.h"

#include <cstddef>

// The one definition of what the kernel is compiled for: the target
// attribute of its functions, and so the features the CPU is asked for
// unless the whole build targets them (cpu::parse).
#define VDI_AVX512_TARGET "avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2,popcnt"

#if defined(VDI_UTF_WIDE_KERNELS) && defined(__x86_64__)
#define VDI_AVX512 __attribute__((target(VDI_AVX512_TARGET)))
// For the kernel's small helpers, which must not become calls.
#define VDI_AVX512_INLINE VDI_AVX512 inline __attribute__((always_inline))
#endif

namespace vdi::utf::avx512 {

struct Kernel {
    static constexpr char kTarget[] = VDI_AVX512_TARGET;
#if defined(VDI_AVX512)
    static constexpr bool kBuilt = true;
    VDI_UTF_WIDE_KERNEL_ENTRIES
#else
    static constexpr bool kBuilt = false;
    static constexpr bool kWide = false;
    using Runs = BaselineRuns;
#endif
};

}  // namespace vdi::utf::avx512
