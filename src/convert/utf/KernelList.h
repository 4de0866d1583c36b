// The one list of the converter's kernels, which everything else walks.
#pragma once

namespace vdi::utf {

// Every kernel, the scalar one first and the widest last. Each name is a
// folder and a namespace, whose struct Kernel, in the folder's header,
// describes it; Utf.h includes those headers. README.md in this folder says
// what else a new kernel takes.
#define VDI_UTF_KERNELS(X) X(scalar) X(sse2) X(avx2) X(avx512)

#define VDI_UTF_KERNEL_ENUM(name) name,
enum class Kernel { VDI_UTF_KERNELS(VDI_UTF_KERNEL_ENUM) };
#undef VDI_UTF_KERNEL_ENUM

}  // namespace vdi::utf
