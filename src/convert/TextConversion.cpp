#include "TextConversion.h"

#include <vdi/Convert.h>

#include <string>

namespace vdi::detail {

// A function builds its result in the caller's place, not moved there: it
// returns one named result on every path, or a result built in its return
// statement.

void endAtFirstZero(std::string& result, bool zeroFree) {
    if (result.empty()) {
        return;
    }
    // erase to the end only sets the length, where pop_back is a call.
    if (zeroFree) {
        result.erase(result.size() - 1);
        return;
    }
    // The traits' search inlines to memchr, where std::string's own is a
    // call into the standard library.
    const char* const zero = std::char_traits<char>::find(result.data(), result.size(), '\0');
    if (zero == nullptr) {
        return;
    }
    const auto firstZero = static_cast<std::size_t>(zero - result.data());
    if (firstZero + 1 == result.size()) {
        // The zero is the terminator's, the last byte.
        result.erase(firstZero);
    } else {
        // A zero code unit inside the text ends the result at its place. The
        // text after it was converted too; a copy of just the text keeps the
        // caller from holding that memory. (A move would keep the memory
        // where the copy is short enough to live inside the string object.)
        std::string(result.data(), firstZero).swap(result);
    }
}

}  // namespace vdi::detail

std::string Convert::toString(const WideString& text) {
    return vdi::detail::utf8FromWide(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

WideBuffer Convert::toVector(const std::string& text) {
    return vdi::detail::wideFromUtf8(text.data(), text.size());
}
