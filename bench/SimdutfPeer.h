// simdutf, the fastest public UTF-8/UTF-16 converter, timed as a peer in the
// pattern the library's callers use: an exact lenient count, one new
// zero-filled result of that size, and a lenient conversion into it. Built
// only where VDI_BENCH_SIMDUTF_DIR names a simdutf checkout; never part of
// the library.
#pragma once

#include <vdi/WideString.h>

#include <string>
#include <vector>

namespace vdi::bench::simdutf_peer {

// simdutf's version, and the names of its kernels that this CPU runs, of
// those the benchmark pairs with ours ("haswell", AVX2; "icelake", AVX-512).
const char* version();
std::vector<std::string> kernels();

// As Convert::toVector and Convert::toString: the result with its final
// zero unit, and the UTF-8 form, each ill-formed part one U+FFFD.
WideBuffer toUtf16(const std::string& kernel, const std::string& utf8);
std::string toUtf8(const std::string& kernel, const std::u16string& utf16);

}  // namespace vdi::bench::simdutf_peer
