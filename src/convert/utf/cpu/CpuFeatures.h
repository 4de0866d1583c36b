// Sets of CPU features: read from a kernel's target attribute text, as this
// build was compiled for them, and as this CPU runs them.
#pragma once

#include "utf/cpu/CpuFeatureList.h"

#include <cstddef>

// Whether the whole build targets SSE2: every x86-64 build does, and a
// 32-bit x86 one told to (-msse2, or /arch:SSE2, Microsoft's default).
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VDI_UTF_HAVE_SSE2 1
#endif

namespace vdi::utf::cpu {

using Features = unsigned;

inline constexpr Features bit(int feature) noexcept {
    return Features{1} << feature;
}

// A name that no feature has, in a target text.
inline constexpr Features kUnknown = bit(VDI_CPU_FEATURE_COUNT);

namespace detail {
struct Name {
    const char* target;
    Features feature;
};
#define VDI_CPU_FEATURE_NAME(id, target) {target, bit(VDI_CPU_##id)},
inline constexpr Name kNames[] = {VDI_CPU_FEATURES(VDI_CPU_FEATURE_NAME)};
#undef VDI_CPU_FEATURE_NAME

// Whether the `length` characters at `text` are `name`.
constexpr bool named(const char* text, std::size_t length, const char* name) noexcept {
    std::size_t i = 0;
    for (; i < length && name[i] != '\0'; ++i) {
        if (text[i] != name[i]) {
            return false;
        }
    }
    return i == length && name[i] == '\0';
}

constexpr Features feature(const char* text, std::size_t length) noexcept {
    for (const Name& name : kNames) {
        if (named(text, length, name.target)) {
            return name.feature;
        }
    }
    return kUnknown;
}
}  // namespace detail

// The features of a target attribute's text: "sse2,popcnt" says SSE2 and
// POPCNT; the empty text says none. A name no feature has sets kUnknown.
constexpr Features parse(const char* target) noexcept {
    Features features = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0;; ++i) {
        if (target[i] == ',' || target[i] == '\0') {
            if (i > begin) {
                features |= detail::feature(target + begin, i - begin);
            }
            if (target[i] == '\0') {
                return features;
            }
            begin = i + 1;
        }
    }
}

// The features this build targets as a whole, which every CPU that runs it
// has: no question need be asked for them.
inline constexpr Features kCompiledFor = 0
#if defined(VDI_UTF_HAVE_SSE2)
                                         | bit(VDI_CPU_SSE2)
#endif
#if defined(__POPCNT__)
                                         | bit(VDI_CPU_POPCNT)
#endif
#if defined(__AVX2__)
                                         | bit(VDI_CPU_AVX2)
#endif
#if defined(__BMI__)
                                         | bit(VDI_CPU_BMI1)
#endif
#if defined(__BMI2__)
                                         | bit(VDI_CPU_BMI2)
#endif
#if defined(__AVX512F__)
                                         | bit(VDI_CPU_AVX512F)
#endif
#if defined(__AVX512BW__)
                                         | bit(VDI_CPU_AVX512BW)
#endif
#if defined(__AVX512VBMI__)
                                         | bit(VDI_CPU_AVX512_VBMI)
#endif
#if defined(__AVX512VBMI2__)
                                         | bit(VDI_CPU_AVX512_VBMI2)
#endif
    ;

// Whether this CPU runs every feature in `features`: those this build
// targets without asking, the others by the platform's answer.
inline bool runs(Features features) noexcept {
    const Features asked = features & ~kCompiledFor;
    return asked == 0 || vdi_utf_cpu_runs_all(asked) != 0;
}

}  // namespace vdi::utf::cpu
