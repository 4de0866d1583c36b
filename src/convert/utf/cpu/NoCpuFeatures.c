/* Where the platform cannot be asked without state of the library's own,
   no feature is reported: only the kernels this build targets run. */
#include "CpuFeatureList.h"

unsigned vdi_utf_running_cpu_features(unsigned wanted) {
    (void)wanted;
    return 0;
}
