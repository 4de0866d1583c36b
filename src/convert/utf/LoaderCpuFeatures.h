/* What glibc's dynamic loader recorded of the CPU: data it filled before
   the library was loaded, so asking runs no code at load and keeps no
   state of the library's own. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int vdi_utf_avx2_active(void);
int vdi_utf_avx512_active(void);

#ifdef __cplusplus
}
#endif
