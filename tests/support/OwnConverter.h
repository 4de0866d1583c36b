// Our own converter driven the way the seam drives it: measure, then convert
// into exactly the measured room, checking that the two passes agree.
#pragma once

#include "utf/Utf.h"

#include "Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdi::test {

// Every kernel this build and CPU can run, so that no path goes untested.
inline std::vector<utf::Kernel> supportedKernels() {
    std::vector<utf::Kernel> kernels;
    for (utf::Kernel kernel : {utf::Kernel::scalar, utf::Kernel::sse2, utf::Kernel::avx2}) {
        if (utf::isSupported(kernel)) {
            kernels.push_back(kernel);
        }
    }
    return kernels;
}

// Names the kernel in the test's name.
inline std::string kernelName(const ::testing::TestParamInfo<utf::Kernel>& kernel) {
    switch (kernel.param) {
        case utf::Kernel::scalar:
            return "scalar";
        case utf::Kernel::sse2:
            return "sse2";
        case utf::Kernel::avx2:
            return "avx2";
    }
    return "unknown";
}

inline std::u16string ownToUtf16(const std::string& utf8, utf::Kernel kernel = utf::bestKernel()) {
    const std::size_t measured = vdi::utf::utf16Length(utf8.data(), utf8.size(), kernel);
    std::u16string out(measured, u'\0');
    const std::size_t written =
        vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), measured, kernel);
    EXPECT_EQ(written, measured) << hex(utf8);
    return out;
}

inline std::string ownToUtf8(const std::u16string& utf16, utf::Kernel kernel = utf::bestKernel()) {
    const std::size_t measured = vdi::utf::utf8Length(utf16.data(), utf16.size(), kernel);
    std::string out(measured, '\0');
    const std::size_t written =
        vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out.data(), measured, kernel);
    EXPECT_EQ(written, measured) << hex(utf16);
    return out;
}

}  // namespace vdi::test
