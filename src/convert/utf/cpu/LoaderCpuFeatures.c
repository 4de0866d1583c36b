/* The CPU features that glibc's dynamic loader found when it started the
   process, operating system support for the wide registers included: data
   it filled before the library was loaded, so asking runs no code at load
   and keeps no state of the library's own. */
#include "CpuFeatureList.h"

#include <sys/platform/x86.h>

unsigned vdi_utf_running_cpu_features(unsigned wanted) {
    /* Every feature is read, each a bit of one of the loader's leaves: the
       query of a leaf is a pure function, which the compiler then calls
       once for all the features in it rather than once a feature. */
    unsigned running = 0;
#define VDI_CPU_ASK(id, target) running |= CPU_FEATURE_ACTIVE(id) ? 1u << VDI_CPU_##id : 0u;
    VDI_CPU_FEATURES(VDI_CPU_ASK)
#undef VDI_CPU_ASK
    return running & wanted;
}
