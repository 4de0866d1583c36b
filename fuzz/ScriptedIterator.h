// A message iterator whose answers come from the fuzz input, recording the
// calls made on it.
#pragma once

#include <tqx/TQXMessageIterator.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vdi::fuzz {

class ScriptedIterator final : public TQX::TQXMessageIterator {
public:
    struct Call {
        std::string operation;
        const void* target;
        int tag;
        std::string name;
        std::string valueSeen;  // readString: what the string held when handed over
    };

    ScriptedIterator(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    mutable std::vector<Call> calls;
    mutable std::vector<int> statuses;

    // The integer that a take() of this iterator produces next, for checks.
    std::int32_t take() const {
        std::int32_t value = 0;
        const std::size_t n = size_ - position_ < sizeof(value) ? size_ - position_ : sizeof(value);
        std::memcpy(&value, data_ + position_, n);
        position_ += n;
        return value;
    }

    void rewind() override {}
    bool next() override { return false; }
    int currentTag() const override { return 0; }
    int elementCount() const override { return 0; }
    std::string currentName() const override { return {}; }

    int findElement(const std::string& name) const override {
        calls.push_back({"findElement", nullptr, 0, name, {}});
        return answer();
    }

    int readInt(std::int32_t* value, int tag) const override {
        calls.push_back({"readInt", value, tag, {}, {}});
        const std::int32_t written = take();
        if (written % 3 != 0) {  // sometimes the iterator writes, whatever its status
            *value = written;
        }
        return answer();
    }

    int readString(std::string* value, const std::string& name) const override {
        calls.push_back({"readString", value, 0, name, *value});
        const std::int32_t written = take();
        if (written % 3 != 0) {
            *value = std::to_string(written);
        }
        return answer();
    }

private:
    int answer() const {
        const std::int32_t raw = take();
        // Bias towards success so that both readers' second steps are reached.
        const int status = raw % 4 == 0 ? 0 : raw;
        statuses.push_back(status);
        return status;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    mutable std::size_t position_ = 0;
};

}  // namespace vdi::fuzz
