// The scalar kernel: the sequence-at-a-time loops (sequence/) over steps
// that take runs of ASCII a word at a time. It needs nothing of the CPU,
// and is the reference that every other kernel is tested against.
#pragma once

#include "utf/scalar/ScalarRuns.h"

namespace vdi::utf::scalar {

struct Kernel {
    static constexpr char kTarget[] = "";
    static constexpr bool kBuilt = true;
    static constexpr bool kVector = false;  // no entries of its own
    using Runs = ScalarRuns;
};

}  // namespace vdi::utf::scalar
