// What the library asks of a compiler beyond standard C++, spelled once for
// GCC and Clang and once for Microsoft's compiler: inlining, the target of a
// function, a branch's likelihood, the processor a build is for, and the
// scans and counts of a word's bits. Every other file uses these names, and
// calls none of the builtins or intrinsics they wrap.
#pragma once

#include <cassert>
#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#define VDI_COMPILER_MSVC 1
#else
#define VDI_COMPILER_MSVC 0
#endif

// The processor the build is for.
#if defined(__x86_64__) || defined(_M_X64)
#define VDI_X86_64 1
#else
#define VDI_X86_64 0
#endif
#if VDI_X86_64 || defined(__i386__) || defined(_M_IX86)
#define VDI_X86 1
#else
#define VDI_X86 0
#endif

#if VDI_COMPILER_MSVC
#define VDI_NOINLINE __declspec(noinline)
#define VDI_ALWAYS_INLINE __forceinline
// Microsoft's compiler takes any instruction set's intrinsics in any
// function: a kernel's functions need no target of their own there.
#define VDI_TARGET(features)
#define VDI_UNLIKELY(condition) (condition)
#else
#define VDI_NOINLINE __attribute__((noinline))
#define VDI_ALWAYS_INLINE inline __attribute__((always_inline))
// The instruction sets a function is compiled for, as "avx2,popcnt" names
// them, beyond those of the whole build.
#define VDI_TARGET(features) __attribute__((target(features)))
#define VDI_UNLIKELY(condition) __builtin_expect(static_cast<bool>(condition), 0)
#endif

// Unrolls the loop that follows `n` times: a loop over the few registers of
// a short text, unrolled, keeps them in registers, where an array indexed
// by the loop goes to the stack.
#if VDI_COMPILER_MSVC
#define VDI_UNROLL(n)
#else
#define VDI_PRAGMA(text) _Pragma(#text)
#define VDI_UNROLL(n) VDI_PRAGMA(GCC unroll n)
#endif

// A kernel's converting entry, which holds its loops inlined, at the start
// of a page: where it lies within a page sets how its branches and its
// decoded instructions share the CPU's tables, and a few lines of code
// added elsewhere in the library moved it and cost a text of 128 emoji
// 1.3 times its time, in the same instructions. At a page it moves only
// with its own code. Up to a page less one line of padding each.
#if VDI_COMPILER_MSVC
#define VDI_AT_PAGE
#else
#define VDI_AT_PAGE __attribute__((aligned(4096)))
#endif

// A function whose loops each start at a 64-byte line: a loop of a few
// instructions that crosses one is fetched in two steps a turn. GCC alone
// sets it for one function; elsewhere the function's place is all there is.
#if defined(__GNUC__) && !defined(__clang__)
#define VDI_LOOPS_AT_LINES __attribute__((optimize("align-loops=64")))
#else
#define VDI_LOOPS_AT_LINES
#endif

// What a function relies on of its caller, checked in debug builds.
#define VDI_ASSERT(condition) assert(condition)

namespace vdi {

// The place of the lowest set bit; `bits` is not 0.
VDI_ALWAYS_INLINE int lowestBit32(std::uint32_t bits) noexcept {
#if VDI_COMPILER_MSVC
    unsigned long place = 0;
    _BitScanForward(&place, bits);
    return static_cast<int>(place);
#else
    return __builtin_ctz(bits);
#endif
}

// The same for 64 bits (and likewise below). A 32-bit target scans them as two halves, rather
// than through a call into the compiler's run-time helpers.
VDI_ALWAYS_INLINE int lowestBit(std::uint64_t bits) noexcept {
#if VDI_X86_64 && VDI_COMPILER_MSVC
    unsigned long place = 0;
    _BitScanForward64(&place, bits);
    return static_cast<int>(place);
#elif VDI_X86_64
    return __builtin_ctzll(bits);
#else
    const auto low = static_cast<std::uint32_t>(bits);
    return low != 0 ? lowestBit32(low) : 32 + lowestBit32(static_cast<std::uint32_t>(bits >> 32));
#endif
}

// The place of the highest set bit; `bits` is not 0.
VDI_ALWAYS_INLINE int highestBit32(std::uint32_t bits) noexcept {
#if VDI_COMPILER_MSVC
    unsigned long place = 0;
    _BitScanReverse(&place, bits);
    return static_cast<int>(place);
#else
    return 31 - __builtin_clz(bits);
#endif
}

// The same for 64 bits, as two halves on a 32-bit target.
VDI_ALWAYS_INLINE int highestBit(std::uint64_t bits) noexcept {
#if VDI_X86_64 && VDI_COMPILER_MSVC
    unsigned long place = 0;
    _BitScanReverse64(&place, bits);
    return static_cast<int>(place);
#elif VDI_X86_64
    return 63 - __builtin_clzll(bits);
#else
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    return high != 0 ? 32 + highestBit32(high) : highestBit32(static_cast<std::uint32_t>(bits));
#endif
}

// The number of set bits. Microsoft's __popcnt is the POPCNT instruction
// whatever the CPU, so there these are for the kernels whose CPUs have it;
// GCC and Clang make it where the function's target has it, and a few
// shifts and adds elsewhere.
VDI_ALWAYS_INLINE int bitCount32(std::uint32_t bits) noexcept {
#if VDI_COMPILER_MSVC
    return static_cast<int>(__popcnt(bits));
#else
    return __builtin_popcount(bits);
#endif
}

// The same for 64 bits, as two halves on a 32-bit target.
VDI_ALWAYS_INLINE int bitCount(std::uint64_t bits) noexcept {
#if VDI_X86_64 && VDI_COMPILER_MSVC
    return static_cast<int>(__popcnt64(bits));
#elif VDI_X86_64
    return __builtin_popcountll(bits);
#else
    return bitCount32(static_cast<std::uint32_t>(bits)) +
           bitCount32(static_cast<std::uint32_t>(bits >> 32));
#endif
}

}  // namespace vdi
