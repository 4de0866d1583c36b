// The identifier conversions on any text: they return normally, agree with
// the framework's own parse of the UTF-8 form, and a GUID's canonical text
// round-trips exactly.
#include <vdi/Convert.h>

#include "FuzzSupport.h"

#include <string>

namespace {

std::u16string textOf(const WideBuffer& buffer) {
    return std::u16string(buffer.begin(), buffer.end() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vdi::fuzz::require;
    // Even sizes are UTF-16 text; odd sizes are UTF-8 text widened first, so
    // that near-identifiers are reached from both sides.
    const std::u16string units =
        size % 2 == 0
            ? vdi::fuzz::unitsOf(data, size)
            : textOf(Convert::toVector(std::string(reinterpret_cast<const char*>(data), size)));
    const WideString text = vdi::fuzz::wide(units);

    const TQX::TQXGUID guid = Convert::toTQXGUID(text);
    const TQX::TQXEID eid = Convert::toEid(text);

    TQX::TQXGUID expectedGuid;
    const std::string utf8 = Convert::toString(text);
    const bool parsed = expectedGuid.fromString(utf8.c_str()) == 0;
    TQX::TQXEID expectedEid;
    expectedEid.fromString(utf8.c_str());
    require(guid == expectedGuid, "toTQXGUID equals the framework's parse of the UTF-8 form");
    require(eid == expectedEid, "toEid equals the framework's parse of the UTF-8 form");
    require(parsed || guid == TQX::TQXGUID(), "an unparsed text leaves the nil identifier");

    IWcfBridge::VirtualEnvironmentInfo env{text, text, {}, {}};
    require(Convert::toTQXGUID(env) == guid && Convert::toEid(env) == eid,
            "record overloads equal the wide-string overloads");

    const std::u16string canonical = textOf(Convert::toVector(guid));
    require(Convert::toTQXGUID(vdi::fuzz::wide(canonical)) == guid,
            "the canonical text parses back to the same GUID");
    require(textOf(Convert::toVector(Convert::toTQXGUID(vdi::fuzz::wide(canonical)))) == canonical,
            "the canonical text round-trips exactly");
    return 0;
}
