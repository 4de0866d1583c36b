/* Every CPU feature a kernel may be compiled for, by its name in glibc's
   <sys/platform/x86.h> and in a GCC or Clang target attribute. A feature's
   bit in a set of features is 1 << VDI_CPU_<name>. Written for C and C++
   alike: the query of glibc's loader is C. */
#pragma once

#define VDI_CPU_FEATURES(X)      \
    X(SSE2, "sse2")              \
    X(POPCNT, "popcnt")          \
    X(AVX2, "avx2")              \
    X(BMI1, "bmi")               \
    X(BMI2, "bmi2")              \
    X(AVX512F, "avx512f")        \
    X(AVX512BW, "avx512bw")      \
    X(AVX512_VBMI, "avx512vbmi") \
    X(AVX512_VBMI2, "avx512vbmi2")

#define VDI_CPU_FEATURE_INDEX(id, target) VDI_CPU_##id,
enum { VDI_CPU_FEATURES(VDI_CPU_FEATURE_INDEX) VDI_CPU_FEATURE_COUNT };
#undef VDI_CPU_FEATURE_INDEX

#ifdef __cplusplus
extern "C" {
#endif

/* Whether this CPU runs every feature in `wanted`, operating system
   support for their registers included. Each platform has its own answer
   (one file in this folder); none keeps state. */
int vdi_utf_cpu_runs_all(unsigned wanted);

#ifdef __cplusplus
}
#endif
