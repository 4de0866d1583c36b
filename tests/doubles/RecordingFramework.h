// A test build of the framework's TQXCore identifier functions: it records
// the texts handed to fromString, answers toString with a scripted text, and
// can be told to throw from either.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vdi::test {

struct FrameworkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FrameworkScript {
    std::vector<std::string> parsed;  // every text fromString received
    int nullTexts = 0;                // fromString calls given a null pointer instead
    int parseStatus = 0;              // what fromString returns
    unsigned char parsedFill = 0xA5;  // fromString fills the identifier's bytes with this
    std::string formatted = "{framework text}";
    bool throwOnParse = false;
    bool throwOnFormat = false;
};

// The script in force; reset it at the start of each test.
FrameworkScript& frameworkScript();

}  // namespace vdi::test
