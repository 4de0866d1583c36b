// The steps over runs that each kernel's sequence-at-a-time loops use.
#pragma once

#include "utf/Utf.h"
#include "utf/scalar/Runs.h"
#include "utf/sse2/Runs.h"

namespace vdi::utf {

// Calls body with the steps for `kernel`: SSE2's for SSE2 and for the
// wider kernels (whose CPUs all have SSE2, and whose tails use them), the
// portable ones for the portable kernel and where the build has no SSE2.
template <typename Body>
auto withRuns(Kernel kernel, Body body) noexcept {
#if defined(VDI_UTF_HAVE_SSE2)
    if (kernel != Kernel::scalar) {
        return body(Sse2Runs{});
    }
#endif
    (void)kernel;
    return body(ScalarRuns{});
}

}  // namespace vdi::utf
