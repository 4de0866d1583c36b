// The AVX2 kernel. Only its own functions are compiled for AVX2, so the rest
// of the library runs on any x86 CPU; call them only where
// isSupported(Kernel::avx2).
#pragma once

#include "utf/vector/VectorKernel.h"

#include <cstddef>

// The one definition of what the kernel is compiled for: the target
// attribute of its functions, and so the features the CPU is asked for
// unless the whole build targets them (cpu::parse).
#define VDI_AVX2_TARGET "avx2,popcnt"

#if VDI_UTF_VECTOR_KERNELS
#define VDI_AVX2 VDI_TARGET(VDI_AVX2_TARGET)
// For the kernel's small helpers, which must not become calls.
#define VDI_AVX2_INLINE VDI_AVX2 VDI_ALWAYS_INLINE
#endif

namespace vdi::utf::avx2 {

// Its entries take short texts in paths of their own.
struct Kernel : VectorKernel<VDI_UTF_VECTOR_KERNELS != 0> {
    static constexpr char kTarget[] = VDI_AVX2_TARGET;
    VDI_UTF_VECTOR_KERNEL_ENTRIES
};

}  // namespace vdi::utf::avx2
