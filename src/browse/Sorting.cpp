#include <vdi/Browse.h>

namespace VDI::Browse {

Sorting::Sorting() : ascending(false) {}

Sorting::Sorting(const Sorting& other) : ascending(other.ascending), orderBy(other.orderBy) {}

Sorting& Sorting::operator=(const Sorting& other) {
    ascending = other.ascending;
    orderBy = other.orderBy;
    return *this;
}

Sorting::~Sorting() = default;

int Sorting::Reader::operator()(const TQX::TQXMessageIterator& message, Sorting& sorting) const {
    // Each name lives for its one call only.
    sorting.ascending = message.findElement(std::string("ascending")) == 0;
    return message.readString(&sorting.orderBy, std::string("order-by"));
}

Sorting::Reader& Sorting::Reader::operator=(const Reader&) {
    return *this;
}

Sorting::Writer& Sorting::Writer::operator=(const Writer&) {
    return *this;
}

}  // namespace VDI::Browse
