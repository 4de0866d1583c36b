/* Whether this CPU runs the AVX2 kernels, as glibc's dynamic loader found
   when it started the process: the features and the operating system's
   support for the wide registers. Written in C, as the header is. */
#include "LoaderCpuFeatures.h"

#include <sys/platform/x86.h>

int vdi_utf_avx2_active(void) {
    /* Every feature the kernels are compiled for. */
    return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(POPCNT);
}
