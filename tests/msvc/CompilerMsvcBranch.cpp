// Compiler.h's branch for Microsoft's compiler, which no build of the
// library compiles: parsed by clang in Microsoft's mode, its own
// declarations of Microsoft's intrinsics in force, as if clang were not
// clang. Every name the branch defines is used once, so that a misspelt
// intrinsic, a wrong argument or a macro that does not expand to valid
// Microsoft syntax fails here.
#undef __clang__
#include "Compiler.h"

#if !VDI_COMPILER_MSVC
#error "this check did not reach Compiler.h's branch for Microsoft's compiler"
#endif

VDI_NOINLINE int scansAndCounts(std::uint64_t bits) {
    VDI_ASSERT(bits != 0);
    return vdi::lowestBit(bits) + vdi::highestBit(bits) + vdi::bitCount(bits) +
           vdi::lowestBit32(static_cast<std::uint32_t>(bits | 1)) +
           vdi::highestBit32(static_cast<std::uint32_t>(bits | 1)) +
           vdi::bitCount32(static_cast<std::uint32_t>(bits)) + (VDI_UNLIKELY(bits == 1) ? 1 : 0);
}

VDI_TARGET("avx2") VDI_ALWAYS_INLINE int targeted(int x) {
    return x + VDI_X86 + VDI_X86_64;
}

int callsBoth(std::uint64_t bits) {
    return scansAndCounts(bits) + targeted(1);
}
