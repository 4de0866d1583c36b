// Every kernel of our own converter on the same input, read as UTF-8 and
// as UTF-16: the same measurements and the same conversions, each written
// exactly into its measured room, and never past a room too small; and
// the capacity the library converts UTF-8 into, exact for well-formed text.
#include "utf/Utf.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vdi::utf::Kernel;

std::u16string toUtf16(const std::string& input, Kernel kernel) {
    // A copy of exactly the text, with nothing after it: a read past the
    // text is a read past the allocation, which the sanitizer reports.
    const std::vector<char> text(input.begin(), input.end());
    const std::size_t measured = vdi::utf::utf16Length(text.data(), text.size(), kernel);
    // One unit more than measured, to see that nothing is written there.
    std::u16string out(measured + 1, u'#');
    vdi::fuzz::require(
        vdi::utf::utf8ToUtf16(text.data(), text.size(), out.data(), measured, kernel) == measured,
        "UTF-8 to UTF-16 fills exactly the measured room");
    vdi::fuzz::require(out.back() == u'#', "UTF-8 to UTF-16 writes nothing past its room");
    if (measured > 0) {
        // A refused conversion may leave anything in its room, so it gets
        // a room of its own.
        std::u16string shortRoom(measured, u'#');
        vdi::fuzz::require(vdi::utf::utf8ToUtf16(text.data(), text.size(), shortRoom.data(),
                                                 measured - 1, kernel) == 0,
                           "UTF-8 to UTF-16 refuses a room one unit short");
        vdi::fuzz::require(shortRoom.back() == u'#', "a refused conversion stays in its room");
    }
    out.pop_back();
    // The roomy buffer of a one-pass conversion, whose space past the
    // result the vector kernels' whole stores may use.
    std::u16string roomy(text.size() + 256, u'#');
    vdi::fuzz::require(vdi::utf::utf8ToUtf16(text.data(), text.size(), roomy.data(), roomy.size(),
                                             kernel) == measured &&
                           roomy.compare(0, measured, out) == 0,
                       "UTF-8 to UTF-16 into a roomy buffer gives the same result");
    // The capacity the library converts into: the measured length where it
    // is exact and where the text is well-formed, and either enough for the
    // same result or refused.
    const auto [capacity, exact, ascii, illFormed] =
        vdi::utf::utf16Capacity(text.data(), text.size(), kernel);
    vdi::fuzz::require(capacity <= measured && (!exact || capacity == measured),
                       "the capacity is the measured length where exact, and never more");
    vdi::fuzz::require(!illFormed || (capacity == 0 && !exact),
                       "text said to be ill-formed has no capacity");
    vdi::fuzz::require(!ascii || (exact && out == std::u16string(text.begin(), text.end())),
                       "text said to be ASCII converts byte for unit");
    std::u16string into(capacity, u'#');
    const std::size_t fitted =
        vdi::utf::utf8ToUtf16(text.data(), text.size(), into.data(), capacity, kernel);
    vdi::fuzz::require(fitted == (capacity >= measured ? measured : 0) &&
                           into.compare(0, fitted, out, 0, fitted) == 0,
                       "a conversion into the capacity gives the result or refuses it");
    return out;
}

std::string toUtf8(const std::u16string& input, Kernel kernel) {
    const std::vector<char16_t> units(input.begin(), input.end());
    const std::size_t measured = vdi::utf::utf8Length(units.data(), units.size(), kernel);
    bool zeroFree = false;
    vdi::fuzz::require(
        vdi::utf::utf8Length(units.data(), units.size(), kernel, zeroFree) == measured,
        "measuring with the zero check gives the same length");
    vdi::fuzz::require(
        !zeroFree || units.empty() ||
            std::find(units.begin(), units.end() - 1, u'\0') == units.end() - 1,
        "the measuring says no zero unit comes before the last only where none does");
    std::string out(measured + 1, '#');
    vdi::fuzz::require(
        vdi::utf::utf16ToUtf8(units.data(), units.size(), out.data(), measured, kernel) == measured,
        "UTF-16 to UTF-8 fills exactly the measured room");
    vdi::fuzz::require(out.back() == '#', "UTF-16 to UTF-8 writes nothing past its room");
    if (measured > 0) {
        std::string shortRoom(measured, '#');
        vdi::fuzz::require(vdi::utf::utf16ToUtf8(units.data(), units.size(), shortRoom.data(),
                                                 measured - 1, kernel) == 0,
                           "UTF-16 to UTF-8 refuses a room one byte short");
        vdi::fuzz::require(shortRoom.back() == '#', "a refused conversion stays in its room");
    }
    out.pop_back();
    std::string roomy(3 * units.size() + 256, '#');
    bool convertedNoZero = false;
    vdi::fuzz::require(vdi::utf::utf16ToUtf8(units.data(), units.size(), roomy.data(), roomy.size(),
                                             kernel, convertedNoZero) == measured &&
                           roomy.compare(0, measured, out) == 0,
                       "UTF-16 to UTF-8 into a roomy buffer gives the same result");
    vdi::fuzz::require(
        !convertedNoZero || std::find(units.begin(), units.end(), u'\0') == units.end(),
        "the conversion says it converted no zero unit only where it did not");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = vdi::fuzz::unitsOf(data, size);
    const std::u16string utf16 = toUtf16(bytes, Kernel::scalar);
    const std::string utf8 = toUtf8(units, Kernel::scalar);
    // Well-formed UTF-8 is what converts back to itself.
    const bool wellFormed = toUtf8(utf16, Kernel::scalar) == bytes;
    for (const vdi::utf::KernelInfo& info : vdi::utf::kKernels) {
        const Kernel kernel = info.kernel;
        if (!vdi::utf::isSupported(kernel)) {
            continue;
        }
        vdi::fuzz::require(toUtf16(bytes, kernel) == utf16,
                           "every kernel converts UTF-8 as the scalar one does");
        vdi::fuzz::require(
            !wellFormed ||
                vdi::utf::utf16Capacity(bytes.data(), bytes.size(), kernel).units == utf16.size(),
            "the capacity of well-formed text is its length");
        vdi::fuzz::require(toUtf8(units, kernel) == utf8,
                           "every kernel converts UTF-16 as the scalar one does");
    }
    return 0;
}
