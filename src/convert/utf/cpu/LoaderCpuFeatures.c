/* The CPU features that glibc's dynamic loader found when it started the
   process, operating system support for the wide registers included: data
   it filled before the library was loaded, so asking runs no code at load
   and keeps no state of the library's own. */
#include "CpuFeatureList.h"

#include <sys/platform/x86.h>

/* The loader keeps the features by cpuid leaf, each leaf four registers of
   bits; a feature's index says its leaf, its register in the leaf and its
   bit in the register. Each leaf is one call into the loader, about 1.5
   ns, so only the leaves that hold a wanted feature are asked. Where the
   wanted features are a constant, as a kernel's are, each register's
   wanted bits fold to one constant and its test to one AND. */
enum { kIndexBits = 8 * sizeof(unsigned), kLeafIndices = 4 * kIndexBits, kLeaves = 2 };
#define VDI_CPU_LEAF_KNOWN(id, target)                    \
    _Static_assert(x86_cpu_##id / kLeafIndices < kLeaves, \
                   "every feature is in one of the kLeaves leaves asked");
VDI_CPU_FEATURES(VDI_CPU_LEAF_KNOWN)
#undef VDI_CPU_LEAF_KNOWN

/* Whether every wanted feature that leaf `number` holds is active. */
__attribute__((always_inline)) static inline int activeInLeaf(unsigned number, unsigned wanted) {
    unsigned bits[4] = {0, 0, 0, 0};
#define VDI_CPU_WANTED_BIT(id, target)                                                     \
    if (x86_cpu_##id / kLeafIndices == number && (wanted & 1u << VDI_CPU_##id) != 0) {     \
        bits[x86_cpu_##id % kLeafIndices / kIndexBits] |= 1u << x86_cpu_##id % kIndexBits; \
    }
    VDI_CPU_FEATURES(VDI_CPU_WANTED_BIT)
#undef VDI_CPU_WANTED_BIT
    if ((bits[0] | bits[1] | bits[2] | bits[3]) == 0) {
        return 1;
    }
    const struct cpuid_feature* const leaf = __x86_get_cpuid_feature_leaf(number);
    return (leaf->active_array[0] & bits[0]) == bits[0] &&
           (leaf->active_array[1] & bits[1]) == bits[1] &&
           (leaf->active_array[2] & bits[2]) == bits[2] &&
           (leaf->active_array[3] & bits[3]) == bits[3];
}

int vdi_utf_cpu_runs_all(unsigned wanted) {
    /* POPCNT is in the first leaf, the wide registers' features in the
       seventh. Every processor with AVX2 has POPCNT (WindowsCpuFeatures.c
       says why): where AVX2 is wanted too, POPCNT is not asked, and a
       kernel's question takes one leaf. */
    if ((wanted & 1u << VDI_CPU_AVX2) != 0) {
        wanted &= ~(1u << VDI_CPU_POPCNT);
    }
    return activeInLeaf(0, wanted) && activeInLeaf(1, wanted);
}
