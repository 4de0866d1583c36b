// Our own converter driven the way the seam drives it: measure, then convert
// into exactly the measured room, checking that the two passes agree.
#pragma once

#include "utf/Paths.h"
#include "utf/Utf.h"

#include "Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdi::test {

// Every kernel of the converter. Suites are instantiated for all of them,
// so that a kernel this build or CPU cannot run shows as skipped, by name.
inline std::vector<utf::Kernel> allKernels() {
    std::vector<utf::Kernel> kernels;
    for (const utf::KernelInfo& info : utf::kKernels) {
        kernels.push_back(info.kernel);
    }
    return kernels;
}

// Names the kernel in the test's name: ".../sse2".
inline std::string kernelName(const ::testing::TestParamInfo<utf::Kernel>& kernel) {
    return utf::kernelInfo(kernel.param).name;
}

// A suite run once for each kernel; the kernels this build or CPU cannot
// run are skipped with the reason.
class EveryKernel : public ::testing::TestWithParam<utf::Kernel> {
protected:
    void SetUp() override {
        const utf::KernelInfo& info = utf::kernelInfo(GetParam());
        if (!utf::isBuilt(GetParam())) {
            GTEST_SKIP() << "the " << info.name << " kernel is not built for this target";
        }
        if (!utf::isSupported(GetParam())) {
            GTEST_SKIP() << "this CPU cannot run the " << info.name << " kernel: it needs "
                         << info.features;
        }
    }
};

inline std::string ownToUtf8(const std::u16string& utf16, utf::Kernel kernel = utf::widestKernel());

// Also checks the capacity that the library converts into: never above
// utf16Length, and equal to it where it says it is exact and where the
// text is well-formed (converts back to itself); none where it says the
// text is ill-formed, which it then is; a conversion into it that gives the
// measured result or refuses it.
inline std::u16string ownToUtf16(const std::string& utf8,
                                 utf::Kernel kernel = utf::widestKernel()) {
    const std::size_t measured = vdi::utf::utf16Length(utf8.data(), utf8.size(), kernel);
    std::u16string out(measured, u'\0');
    const std::size_t written =
        vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), out.data(), measured, kernel);
    EXPECT_EQ(written, measured) << hex(utf8);

    const auto [capacity, exact, ascii, illFormed] =
        vdi::utf::utf16Capacity(utf8.data(), utf8.size(), kernel);
    EXPECT_LE(capacity, measured) << hex(utf8);
    if (illFormed) {
        EXPECT_EQ(capacity, 0U) << hex(utf8);
        EXPECT_FALSE(exact || ownToUtf8(out, kernel) == utf8) << hex(utf8);
    }
    if (exact || ownToUtf8(out, kernel) == utf8) {
        EXPECT_EQ(capacity, measured) << hex(utf8);
    }
    if (ascii) {
        EXPECT_TRUE(exact) << hex(utf8);
        EXPECT_EQ(out, std::u16string(utf8.begin(), utf8.end())) << hex(utf8);
    }
    std::u16string into(capacity, u'\0');
    const std::size_t fitted =
        vdi::utf::utf8ToUtf16(utf8.data(), utf8.size(), into.data(), capacity, kernel);
    EXPECT_EQ(fitted, capacity >= measured ? measured : 0) << hex(utf8);
    if (fitted == measured) {
        EXPECT_TRUE(into.compare(0, measured, out) == 0) << hex(utf8);
    }
    return out;
}

// Also converts into the space of a one-pass buffer, as the library
// converts texts short enough for the stack: the space that the vector
// kernels' whole stores and their paths for short texts take.
inline std::string ownToUtf8(const std::u16string& utf16, utf::Kernel kernel) {
    const std::size_t measured = vdi::utf::utf8Length(utf16.data(), utf16.size(), kernel);
    std::string out(measured, '\0');
    const std::size_t written =
        vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), out.data(), measured, kernel);
    EXPECT_EQ(written, measured) << hex(utf16);
    std::string roomy(3 * utf16.size() + utf::paths::kStoreRoom, '#');
    const std::size_t roomyWritten =
        vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), roomy.data(), roomy.size(), kernel);
    EXPECT_TRUE(roomy.compare(0, roomyWritten, out) == 0 && roomyWritten == measured)
        << hex(utf16) << " into the buffer's space: " << hex(roomy.substr(0, roomyWritten));
    return out;
}

}  // namespace vdi::test
