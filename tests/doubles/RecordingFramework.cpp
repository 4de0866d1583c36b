/*
 * Answers the framework's identifier calls from one static script that tests fill in beforehand
 * and read afterwards.
 */
#include "RecordingFramework.h"

#include <tqx/TQXGUID.h>

#include <cstring>

namespace vdi::test {

FrameworkScript& frameworkScript() {
    static FrameworkScript script;
    return script;
}

}  // namespace vdi::test

namespace TQX {

int TQXGUIDBase::fromString(const char* text) {
    auto& script = vdi::test::frameworkScript();
    // A std::string cannot be built from null, so an empty entry keeps parsed at one entry for
    // each call, and nullTexts tells it from an empty text.
    if (text == nullptr) {
        ++script.nullTexts;
        script.parsed.emplace_back();
    } else {
        script.parsed.emplace_back(text);
    }
    if (script.throwOnParse) {
        throw vdi::test::FrameworkError("fromString");
    }
    std::memset(static_cast<void*>(this), script.parsedFill, sizeof(TQXGUIDBase));
    return script.parseStatus;
}

std::string TQXGUIDBase::toString() const {
    auto& script = vdi::test::frameworkScript();
    if (script.throwOnFormat) {
        throw vdi::test::FrameworkError("toString");
    }
    return script.formatted;
}

}  // namespace TQX
