// Each of our kernels that this CPU runs, timed in the passes the library
// makes: a text short enough converted in one pass into a buffer on the
// stack and its result made from it; a longer one, UTF-8 and its
// terminator counted for a capacity, then converted into a zero-filled
// result of that size (measured and converted again where it does not fit;
// the count is never more than the result), or copied where the count
// finds it all ASCII, or, where the count finds it ill-formed, converted
// into room on the heap and its result made from it, or, longer and of
// about a unit a byte, converted into a result with space for a unit a
// byte and cut to its units (measured first where it has fewer); UTF-16
// measured, then converted into a result of exactly that size.
#pragma once

#include "utf/Paths.h"
#include "utf/Utf.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vdi::bench {

// Its result zero-filled as the library's is: a vector's zeros are one
// memset, where a u16string's are a loop.
inline std::vector<char16_t> kernelToUtf16(const std::string& utf8, vdi::utf::Kernel kernel) {
    const std::size_t size = utf8.size() + 1;
    if (size <= vdi::utf::paths::kOnePassBytes) {
        char16_t room[vdi::utf::paths::kOnePassBytes + vdi::utf::paths::kStoreRoom];
        const std::size_t n = vdi::utf::utf8ToUtf16(utf8.data(), size, room,
                                                    size + vdi::utf::paths::kStoreRoom, kernel);
        return std::vector<char16_t>(room, room + n);
    }
    const vdi::utf::Capacity capacity = vdi::utf::utf16Capacity(utf8.data(), size, kernel);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    if (capacity.ascii) {
        return std::vector<char16_t>(bytes, bytes + size);
    }
    const auto measuredFirst = [&] {
        const std::size_t n = vdi::utf::utf16Length(utf8.data(), size, kernel);
        std::vector<char16_t> out(n);
        vdi::utf::utf8ToUtf16(utf8.data(), size, out.data(), n, kernel);
        return out;
    };
    namespace paths = vdi::utf::paths;
    if (capacity.illFormed) {
        if (paths::intoHeapRoom(utf8.size())) {
            const std::unique_ptr<char16_t[]> room(new char16_t[size + paths::kStoreRoom]);
            const std::size_t n = vdi::utf::utf8ToUtf16(utf8.data(), size, room.get(),
                                                        size + paths::kStoreRoom, kernel);
            return std::vector<char16_t>(room.get(), room.get() + n);
        }
        if (vdi::utf::aboutAUnitAByte(utf8.data(), size, kernel)) {
            std::vector<char16_t> out(size);
            const std::size_t n =
                vdi::utf::utf8ToUtf16(utf8.data(), size, out.data(), size, kernel);
            if (paths::spareWithin(n, size)) {
                out.resize(n);
                return out;
            }
        }
        return measuredFirst();
    }
    std::vector<char16_t> out(capacity.units);
    const std::size_t written =
        vdi::utf::utf8ToUtf16(utf8.data(), size, out.data(), capacity.units, kernel);
    if (!capacity.exact && written == 0) {
        return measuredFirst();
    }
    return out;
}

inline std::string kernelToUtf8(const std::u16string& utf16, vdi::utf::Kernel kernel) {
    if (utf16.size() <= vdi::utf::paths::kOnePassUnits) {
        char room[3 * vdi::utf::paths::kOnePassUnits + vdi::utf::paths::kStoreRoom];
        const std::size_t n =
            vdi::utf::utf16ToUtf8(utf16.data(), utf16.size(), room,
                                  3 * utf16.size() + vdi::utf::paths::kStoreRoom, kernel);
        return std::string(room, n);
    }
    const std::size_t n = vdi::utf::utf8Length(utf16.data(), utf16.size() + 1, kernel);
    std::string out(n, '\0');
    vdi::utf::utf16ToUtf8(utf16.data(), utf16.size() + 1, out.data(), n, kernel);
    return out;
}

// UTF-8 through the library's converter measured first, then converted
// into a zero-filled result of that size: the passes ill-formed text still
// takes, and well-formed text took before it was counted.
inline std::vector<char16_t> measuredToUtf16(const std::string& utf8) {
    const std::size_t size = utf8.size() + 1;
    const std::size_t n = vdi::utf::utf16Length(utf8.data(), size);
    std::vector<char16_t> out(n);
    vdi::utf::utf8ToUtf16(utf8.data(), size, out.data(), n);
    return out;
}

// Calls add(direction, peer, input bytes, convert) for each kernel and
// direction, `convert` returning the result.
template <typename Add>
void addKernelRows(const std::string& utf8, const std::u16string& utf16, Add add) {
    for (const vdi::utf::KernelInfo& info : vdi::utf::kKernels) {
        if (!vdi::utf::isSupported(info.kernel)) {
            continue;
        }
        const vdi::utf::Kernel kernel = info.kernel;
        const std::string peer = std::string("kernel_") + info.name;
        add("utf8_to_utf16", peer, utf8.size(),
            [utf8, kernel] { return kernelToUtf16(utf8, kernel); });
        add("utf16_to_utf8", peer, utf16.size() * 2,
            [utf16, kernel] { return kernelToUtf8(utf16, kernel); });
    }
}

}  // namespace vdi::bench
