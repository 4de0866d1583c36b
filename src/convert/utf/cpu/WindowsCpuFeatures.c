/* The CPU features that Windows says the processor and the system support:
   IsProcessorFeaturePresent reads what the kernel recorded at boot, a few
   nanoseconds a question, where a cpuid instruction may trap to the host of
   a virtual machine. No state is kept, and only what is wanted is asked. */
#include "CpuFeatureList.h"

#include <windows.h>

#ifndef PF_XMMI64_INSTRUCTIONS_AVAILABLE
#define PF_XMMI64_INSTRUCTIONS_AVAILABLE 10
#endif
#ifndef PF_AVX2_INSTRUCTIONS_AVAILABLE
#define PF_AVX2_INSTRUCTIONS_AVAILABLE 40
#endif

int vdi_utf_cpu_runs_all(unsigned wanted) {
    const unsigned sse2 = 1u << VDI_CPU_SSE2;
    /* Windows has no flag for POPCNT. Every processor with AVX2 has it
       (Intel's since Nehalem, AMD's since Barcelona, both well before
       AVX2), so the AVX2 flag answers for both. An older Windows that knows
       no AVX2 flag says no, and the SSE2 and scalar kernels carry the
       text. BMI1, BMI2 and the 512-bit extensions have no flag a kernel
       could rely on, and are never reported: a kernel that needs them is
       refused before anything is asked. */
    const unsigned avx2 = 1u << VDI_CPU_AVX2 | 1u << VDI_CPU_POPCNT;
    if ((wanted & ~(sse2 | avx2)) != 0) {
        return 0;
    }
    if ((wanted & sse2) != 0 && !IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE)) {
        return 0;
    }
    return (wanted & avx2) == 0 || IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE);
}
