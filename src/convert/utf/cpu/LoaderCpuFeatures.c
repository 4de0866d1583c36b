/* The CPU features that glibc's dynamic loader found when it started the
   process, operating system support for the wide registers included: data
   it filled before the library was loaded, so asking runs no code at load
   and keeps no state of the library's own. */
#include "CpuFeatureList.h"

#include <sys/platform/x86.h>

/* The loader keeps the features by cpuid leaf; each leaf is one call into
   it, about 3 ns, which a short text's whole conversion may not take much
   more than. So only the leaves that hold a wanted feature are asked, each
   once. A feature's index says its leaf, its register in the leaf and its
   bit in the register. */
enum { kIndexBits = 8 * sizeof(unsigned), kLeafIndices = 4 * kIndexBits, kLeaves = 2 };
#define VDI_CPU_LEAF_KNOWN(id, target)                    \
    _Static_assert(x86_cpu_##id / kLeafIndices < kLeaves, \
                   "every feature is in one of the kLeaves leaves asked");
VDI_CPU_FEATURES(VDI_CPU_LEAF_KNOWN)
#undef VDI_CPU_LEAF_KNOWN

static unsigned leafOf(unsigned index) {
    return index / kLeafIndices;
}

static unsigned activeIn(const struct cpuid_feature* leaf, unsigned index) {
    return leaf->active_array[index % kLeafIndices / kIndexBits] >> index % kIndexBits & 1u;
}

/* The wanted features that leaf `number` holds and the CPU runs. */
__attribute__((always_inline)) static inline unsigned runningInLeaf(unsigned number,
                                                                    unsigned wanted) {
    unsigned inLeaf = 0;
#define VDI_CPU_IN_LEAF(id, target) \
    inLeaf |= leafOf(x86_cpu_##id) == number ? 1u << VDI_CPU_##id : 0u;
    VDI_CPU_FEATURES(VDI_CPU_IN_LEAF)
#undef VDI_CPU_IN_LEAF
    if ((wanted & inLeaf) == 0) {
        return 0;
    }
    const struct cpuid_feature* const leaf = __x86_get_cpuid_feature_leaf(number);
    unsigned running = 0;
#define VDI_CPU_ASK(id, target) \
    running |=                  \
        leafOf(x86_cpu_##id) == number && activeIn(leaf, x86_cpu_##id) ? 1u << VDI_CPU_##id : 0u;
    VDI_CPU_FEATURES(VDI_CPU_ASK)
#undef VDI_CPU_ASK
    return running & wanted;
}

unsigned vdi_utf_running_cpu_features(unsigned wanted) {
    /* POPCNT is in the first leaf, the wide registers' features in the
       seventh. Every processor with AVX2 has POPCNT (WindowsCpuFeatures.c
       says why): where both are wanted and AVX2 runs, POPCNT is not asked,
       and a kernel's question takes one leaf. */
    const unsigned popcnt = 1u << VDI_CPU_POPCNT;
    const unsigned avx2 = 1u << VDI_CPU_AVX2;
    const int byAvx2 = (wanted & (popcnt | avx2)) == (popcnt | avx2);
    const unsigned asked = byAvx2 ? wanted & ~popcnt : wanted;
    unsigned running = 0;
    for (unsigned number = 0; number < kLeaves; ++number) {
        running |= runningInLeaf(number, asked);
    }
    if (byAvx2) {
        running |= (running & avx2) != 0 ? popcnt : runningInLeaf(leafOf(x86_cpu_POPCNT), popcnt);
    }
    return running & wanted;
}
