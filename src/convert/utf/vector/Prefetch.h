// Prefetching for the vector kernels' passes over long texts. Out of the
// caches, a pass waits on memory more than it computes; the lines asked for
// ahead of the input, and of the output it is about to write, keep more
// transfers in flight. Asking for lines past the end is harmless.
#pragma once

#include <xmmintrin.h>

namespace vdi::utf {

inline constexpr int kPrefetchInput = 2048;   // bytes ahead of the input
inline constexpr int kPrefetchOutput = 1024;  // bytes ahead of the output

template <typename Unit>
inline void prefetch(const Unit* input) noexcept {
    _mm_prefetch(reinterpret_cast<const char*>(input) + kPrefetchInput, _MM_HINT_T0);
}

template <typename Unit, typename Out>
inline void prefetch(const Unit* input, const Out* output) noexcept {
    prefetch(input);
    _mm_prefetch(reinterpret_cast<const char*>(output) + kPrefetchOutput, _MM_HINT_T0);
}

}  // namespace vdi::utf
