#include <vdi/Browse.h>

namespace VDI::Browse {

Sorting::Sorting() : ascending(false) {}

// Members are copied in declaration order: the flag, then the text.
Sorting::Sorting(const Sorting& other) = default;

Sorting& Sorting::operator=(const Sorting& other) = default;

Sorting::~Sorting() = default;

int Sorting::Reader::operator()(const TQX::TQXMessageIterator& message, Sorting& sorting) const {
    // Each name lives for its one call only.
    sorting.ascending = message.findElement(std::string("ascending")) == 0;
    return message.readString(&sorting.orderBy, std::string("order-by"));
}

Sorting::Reader& Sorting::Reader::operator=(const Reader&) = default;

Sorting::Writer& Sorting::Writer::operator=(const Writer&) = default;

}  // namespace VDI::Browse
