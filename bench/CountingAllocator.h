// Counts the heap allocations of the whole process.
#pragma once

namespace vdi::bench {

long allocationsSoFar() noexcept;

}  // namespace vdi::bench
