/* Where the platform cannot be asked without state of the library's own,
   no feature is reported: only the kernels this build targets run. */
#include "CpuFeatureList.h"

int vdi_utf_cpu_runs_all(unsigned wanted) {
    return wanted == 0;
}
