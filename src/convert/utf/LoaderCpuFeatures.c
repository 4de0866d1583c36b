/* Whether this CPU runs the wide kernels, as glibc's dynamic loader found
   when it started the process: the features and the operating system's
   support for the wide registers. Written in C, as the header is. */
#include "LoaderCpuFeatures.h"

#include <sys/platform/x86.h>

/* Each asks for every feature its kernels are compiled for. */
int vdi_utf_avx2_active(void) {
    return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(POPCNT);
}

int vdi_utf_avx512_active(void) {
    return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
           CPU_FEATURE_ACTIVE(AVX512_VBMI) && CPU_FEATURE_ACTIVE(AVX512_VBMI2) &&
           CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) &&
           CPU_FEATURE_ACTIVE(POPCNT);
}
