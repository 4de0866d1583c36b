/*
 * Fills a paging record from two message elements in a fixed order, reading the second only after
 * the first succeeds.
 */
#include <vdi/Browse.h>

namespace VDI::Browse {

namespace {
constexpr int kFirstTag = 1087;
constexpr int kSecondTag = 1377;
}  // namespace

Paging::Paging() : value1087(0), value1377(0) {}

Paging& Paging::operator=(const Paging& other) = default;

int Paging::Reader::operator()(const TQX::TQXMessageIterator& message, Paging& paging) const {
    // A status of 5 here becomes -1; from the second read it is returned as 5.
    if (message.readInt(&paging.value1087, kFirstTag) != 0) {
        return -1;
    }
    return message.readInt(&paging.value1377, kSecondTag);
}

Paging::Reader& Paging::Reader::operator=(const Reader&) = default;

Paging::Writer& Paging::Writer::operator=(const Writer&) = default;

}  // namespace VDI::Browse
