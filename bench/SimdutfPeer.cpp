#include "SimdutfPeer.h"

#include "utf/sequence/Utf8Sequence.h"

#include <simdutf.h>

#include <cstring>

namespace vdi::bench::simdutf_peer {
namespace {

const simdutf::implementation& implementation(const std::string& kernel) {
    return *simdutf::get_available_implementations()[kernel];
}

// simdutf has no lenient UTF-8 to UTF-16 conversion: its validation finds
// each fault, the valid run before it goes through its fast conversion,
// and the maximal ill-formed part at the fault becomes one U+FFFD.
template <typename Valid, typename Fault>
void eachRun(const simdutf::implementation& simd, const char* p, std::size_t size, Valid valid,
             Fault fault) {
    const auto* const end = reinterpret_cast<const unsigned char*>(p + size);
    while (size > 0) {
        const simdutf::result r = simd.validate_utf8_with_errors(p, size);
        if (r.error == simdutf::error_code::SUCCESS) {
            valid(p, size);
            return;
        }
        valid(p, r.count);
        const auto* at = reinterpret_cast<const unsigned char*>(p + r.count);
        const std::size_t bad = vdi::utf::decodeSequence(at, end).length;
        fault();
        p += r.count + bad;
        size -= r.count + bad;
    }
}

}  // namespace

const char* version() {
    return SIMDUTF_VERSION;
}

std::vector<std::string> kernels() {
    std::vector<std::string> names;
    for (const char* name : {"haswell", "icelake"}) {
        const simdutf::implementation* simd = simdutf::get_available_implementations()[name];
        if (simd != nullptr && simd->supported_by_runtime_system()) {
            names.emplace_back(name);
        }
    }
    return names;
}

// Its fastest path first, as a user would write it: the count of valid
// text and one converting pass that validates; where that meets a fault,
// the lenient count and conversion run by run.
WideBuffer toUtf16(const std::string& kernel, const std::string& utf8) {
    const simdutf::implementation& simd = implementation(kernel);
    const std::size_t valid = simd.utf16_length_from_utf8(utf8.data(), utf8.size());
    WideBuffer out(valid + 1);
    const simdutf::result r = simd.convert_utf8_to_utf16le_with_errors(
        utf8.data(), utf8.size(), reinterpret_cast<char16_t*>(out.data()));
    if (r.error == simdutf::error_code::SUCCESS && r.count == valid) {
        return out;
    }
    std::size_t units = 1;  // the terminator
    eachRun(
        simd, utf8.data(), utf8.size(),
        [&](const char* p, std::size_t n) { units += simd.utf16_length_from_utf8(p, n); },
        [&] { ++units; });
    WideBuffer lenient(units);
    auto* next = reinterpret_cast<char16_t*>(lenient.data());
    eachRun(
        simd, utf8.data(), utf8.size(),
        [&](const char* p, std::size_t n) {
            next += simd.convert_valid_utf8_to_utf16le(p, n, next);
        },
        [&] { *next++ = u'\uFFFD'; });
    return lenient;
}

std::string toUtf8(const std::string& kernel, const std::u16string& utf16) {
    const simdutf::implementation& simd = implementation(kernel);
    const char16_t* p = utf16.data();
    std::size_t left = utf16.size();
    const simdutf::result length = simd.utf8_length_from_utf16le_with_replacement(p, left);
    std::string out(length.count, '\0');
    char* next = out.data();
    if (length.error == simdutf::error_code::SUCCESS) {
        next += simd.convert_valid_utf16le_to_utf8(p, left, next);
        return out;
    }
    // Surrogates: where all pair, one validating pass; else pairs convert
    // as valid text and each unpaired one is U+FFFD.
    if (simd.convert_utf16le_to_utf8_with_errors(p, left, next).error ==
        simdutf::error_code::SUCCESS) {
        return out;
    }
    while (left > 0) {
        const simdutf::result r = simd.validate_utf16le_with_errors(p, left);
        const std::size_t run = r.error == simdutf::error_code::SUCCESS ? left : r.count;
        next += simd.convert_valid_utf16le_to_utf8(p, run, next);
        if (run == left) {
            break;
        }
        std::memcpy(next, "\xEF\xBF\xBD", 3);
        next += 3;
        p += run + 1;
        left -= run + 1;
    }
    return out;
}

}  // namespace vdi::bench::simdutf_peer
