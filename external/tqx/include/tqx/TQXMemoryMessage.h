// A message held in memory, and the iterator that reads it.
#pragma once

#include <tqx/TQXCoreExport.h>
#include <tqx/TQXMessageIterator.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TQX {

class TQXCORE_API TQXMemoryMessage {
public:
    struct Element {
        std::string name;
        int tag;
        bool isText;
        std::int32_t number;
        std::string text;
    };

    TQXMemoryMessage& addInt(std::string name, int tag, std::int32_t value);
    TQXMemoryMessage& addString(std::string name, int tag, std::string value);

    const std::vector<Element>& elements() const noexcept { return elements_; }

private:
    std::vector<Element> elements_;
};

// Reads a TQXMemoryMessage, which must outlive it. Where several elements
// match, the first one in message order is read.
class TQXCORE_API TQXMemoryMessageIterator final : public TQXMessageIterator {
public:
    explicit TQXMemoryMessageIterator(const TQXMemoryMessage& message) noexcept;

    void rewind() override;
    bool next() override;
    int currentTag() const override;
    int findElement(const std::string& name) const override;
    int elementCount() const override;
    int readInt(std::int32_t* value, int tag) const override;
    std::string currentName() const override;
    int readString(std::string* value, const std::string& name) const override;

private:
    const TQXMemoryMessage::Element* current() const;

    const TQXMemoryMessage* message_;
    std::size_t position_ = 0;  // one past the current element; 0 in front of the first
};

}  // namespace TQX
