// The AVX-512 kernel, for CPUs with AVX512BW, VBMI and VBMI2 (Ice Lake and
// later, Zen 4 and later). Only its own functions are compiled for these
// instructions; call them only where isSupported(Kernel::avx512). It uses
// 64-bit instructions, so it is built for x86-64 alone.
#pragma once

#include "utf/vector/VectorKernel.h"

#include <cstddef>

// The one definition of what the kernel is compiled for: the target
// attribute of its functions, and so the features the CPU is asked for
// unless the whole build targets them (cpu::parse).
#define VDI_AVX512_TARGET "avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2,popcnt"

#if VDI_UTF_VECTOR_KERNELS && VDI_X86_64
#define VDI_AVX512 VDI_TARGET(VDI_AVX512_TARGET)
// For the kernel's small helpers, which must not become calls.
#define VDI_AVX512_INLINE VDI_AVX512 VDI_ALWAYS_INLINE
#define VDI_AVX512_BUILT true
#else
#define VDI_AVX512_BUILT false
#endif

namespace vdi::utf::avx512 {

struct Kernel : VectorKernel<VDI_AVX512_BUILT> {
    static constexpr char kTarget[] = VDI_AVX512_TARGET;
    VDI_UTF_VECTOR_KERNEL_ENTRIES
};

}  // namespace vdi::utf::avx512
