/*
 * Stores message elements in the order they are added and reads them back in two ways. The walk
 * with next() moves a position that the current...() methods look at, while finding and reading by
 * name or tag searches from the first element and ignores that position. The iterator keeps a
 * pointer to the message and an index, not a copy, so elements added later are seen and do not
 * disturb the walk.
 */
#include <tqx/TQXMemoryMessage.h>
#include <tqx/TQXStatus.h>

#include <algorithm>
#include <utility>

namespace TQX {

TQXMemoryMessage& TQXMemoryMessage::addInt(std::string name, int tag, std::int32_t value) {
    // The false marks a number; readInt and readString check this flag before they use the value.
    elements_.push_back({std::move(name), tag, false, value, {}});
    return *this;
}

TQXMemoryMessage& TQXMemoryMessage::addString(std::string name, int tag, std::string value) {
    elements_.push_back({std::move(name), tag, true, 0, std::move(value)});
    return *this;
}

TQXMemoryMessageIterator::TQXMemoryMessageIterator(const TQXMemoryMessage& message) noexcept
    : message_(&message) {}

void TQXMemoryMessageIterator::rewind() {
    position_ = 0;
}

// At the end the position stays put, so the last element remains current after next() has returned
// false.
bool TQXMemoryMessageIterator::next() {
    if (position_ >= message_->elements().size()) {
        return false;
    }
    ++position_;
    return true;
}

const TQXMemoryMessage::Element* TQXMemoryMessageIterator::current() const {
    // Position 1 means elements()[0]; position 0 has no element, and callers must expect null.
    return position_ == 0 ? nullptr : &message_->elements()[position_ - 1];
}

int TQXMemoryMessageIterator::currentTag() const {
    const auto* element = current();
    // In front of the first element the tag reads as 0, just like an element whose tag is 0.
    return element != nullptr ? element->tag : 0;
}

std::string TQXMemoryMessageIterator::currentName() const {
    const auto* element = current();
    return element != nullptr ? element->name : std::string();
}

int TQXMemoryMessageIterator::elementCount() const {
    return static_cast<int>(message_->elements().size());
}

int TQXMemoryMessageIterator::findElement(const std::string& name) const {
    const auto& elements = message_->elements();
    const bool found = std::any_of(elements.begin(), elements.end(),
                                   [&](const auto& element) { return element.name == name; });
    return found ? TQX_OK : TQX_E_NOT_FOUND;
}

int TQXMemoryMessageIterator::readInt(std::int32_t* value, int tag) const {
    const auto& elements = message_->elements();
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [&](const auto& element) { return element.tag == tag; });
    if (it == elements.end()) {
        return TQX_E_NOT_FOUND;
    }
    // The first match decides. If a text and then a number share a tag, the result is TQX_E_TYPE
    // and the number is not reached.
    if (it->isText) {
        return TQX_E_TYPE;
    }
    *value = it->number;
    return TQX_OK;
}

// Looks up by name where readInt goes by tag, and writes *value after both checks have passed.
int TQXMemoryMessageIterator::readString(std::string* value, const std::string& name) const {
    const auto& elements = message_->elements();
    const auto it = std::find_if(elements.begin(), elements.end(),
                                 [&](const auto& element) { return element.name == name; });
    if (it == elements.end()) {
        return TQX_E_NOT_FOUND;
    }
    if (!it->isText) {
        return TQX_E_TYPE;
    }
    *value = it->text;
    return TQX_OK;
}

}  // namespace TQX
