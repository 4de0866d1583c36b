// A GoogleMock message iterator.
#pragma once

#include <tqx/TQXMessageIterator.h>

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace vdi::test {

// Lets a test script each iterator step and lookup; an unscripted int method returns 0, and a read
// leaves the caller's value as it was unless the expectation has an action that writes through the
// pointer.
class MockMessageIterator : public TQX::TQXMessageIterator {
public:
    MOCK_METHOD(void, rewind, (), (override));
    MOCK_METHOD(bool, next, (), (override));
    MOCK_METHOD(int, currentTag, (), (const, override));
    MOCK_METHOD(int, findElement, (const std::string& name), (const, override));
    MOCK_METHOD(int, elementCount, (), (const, override));
    MOCK_METHOD(int, readInt, (std::int32_t * value, int tag), (const, override));
    MOCK_METHOD(std::string, currentName, (), (const, override));
    MOCK_METHOD(int, readString, (std::string * value, const std::string& name), (const, override));
};

}  // namespace vdi::test
