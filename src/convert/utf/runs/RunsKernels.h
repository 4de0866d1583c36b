// The two kernels that are the sequence-at-a-time loops (sequence/) over
// steps over runs of ASCII alone, and the steps that need no question of the
// CPU, with which every kernel finishes and short texts are taken inline.
#pragma once

#include "utf/runs/ScalarRuns.h"
#include "utf/runs/Sse2Runs.h"

namespace vdi::utf {

#if defined(VDI_UTF_HAVE_SSE2)
using BaselineRuns = Sse2Runs;
#else
using BaselineRuns = ScalarRuns;
#endif

namespace scalar {
// The portable kernel: the reference that every other is tested against.
struct Kernel {
    static constexpr char kTarget[] = "";
    static constexpr bool kBuilt = true;
    static constexpr bool kWide = false;  // no entries of its own
    using Runs = ScalarRuns;
};
}  // namespace scalar

namespace sse2 {
// SSE2, the x86-64 baseline, for runs of ASCII. Built only where the whole
// build targets SSE2, as its steps also serve code compiled for nothing more.
struct Kernel {
    static constexpr char kTarget[] = "sse2";
#if defined(VDI_UTF_HAVE_SSE2)
    static constexpr bool kBuilt = true;
#else
    static constexpr bool kBuilt = false;
#endif
    static constexpr bool kWide = false;
    using Runs = BaselineRuns;
};
}  // namespace sse2

}  // namespace vdi::utf
