// A shared library that exports one function and one datum, so that the
// export check can be seen to fail on a symbol that is not in its list.
#if defined(_WIN32)
#define VDI_PROBE_EXPORT __declspec(dllexport)
#else
#define VDI_PROBE_EXPORT __attribute__((visibility("default")))
#endif

VDI_PROBE_EXPORT int vdiExportProbeDatum = 1;

VDI_PROBE_EXPORT int vdiExportProbe() {
    return vdiExportProbeDatum;
}
