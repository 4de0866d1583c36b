// The agent framework's view of a message: its elements, each with a name, a
// numeric tag and a value. Every read returns a status (TQXStatus.h); a read
// that fails leaves the value to fill as it was.
#pragma once

#include <tqx/TQXCoreExport.h>

#include <cstdint>
#include <string>

namespace TQX {

class TQXCORE_API TQXMessageIterator {
public:
    TQXMessageIterator() = default;
    TQXMessageIterator(const TQXMessageIterator&) = default;
    TQXMessageIterator& operator=(const TQXMessageIterator&) = default;
    virtual ~TQXMessageIterator();

    // Walks the elements in message order: the iterator starts in front of
    // the first one, and next() moves on, returning false past the last.
    virtual void rewind() = 0;
    virtual bool next() = 0;
    virtual int currentTag() const = 0;

    // TQX_OK when the message holds an element of that name.
    virtual int findElement(const std::string& name) const = 0;

    virtual int elementCount() const = 0;

    // Fills *value from the integer element with that tag.
    virtual int readInt(std::int32_t* value, int tag) const = 0;

    // The name of the element that next() moved to.
    virtual std::string currentName() const = 0;

    // Fills *value from the text element of that name.
    virtual int readString(std::string* value, const std::string& name) const = 0;
};

}  // namespace TQX
