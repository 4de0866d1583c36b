// The SSE2 kernel: the sequence-at-a-time loops over steps that take runs
// of ASCII sixteen bytes at a time. Built only where the whole build
// targets SSE2, as its steps also serve code compiled for nothing more:
// they are the baseline, with which short texts are taken inline and every
// vector kernel finishes.
#pragma once

#include "utf/scalar/ScalarRuns.h"
#include "utf/sse2/Sse2Runs.h"

namespace vdi::utf {

// The steps that need no question of the CPU.
#if defined(VDI_UTF_HAVE_SSE2)
using BaselineRuns = Sse2Runs;
#else
using BaselineRuns = ScalarRuns;
#endif

namespace sse2 {
struct Kernel {
    static constexpr char kTarget[] = "sse2";
#if defined(VDI_UTF_HAVE_SSE2)
    static constexpr bool kBuilt = true;
#else
    static constexpr bool kBuilt = false;
#endif
    static constexpr bool kVector = false;
    using Runs = BaselineRuns;
};
}  // namespace sse2

}  // namespace vdi::utf
