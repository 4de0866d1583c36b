// Identifiers between the bridge's text and the framework's 16-byte values.
// The framework parses and formats; the library only carries the text.
#include <vdi/Convert.h>

#include <string>

namespace {

// A new identifier of the framework's making, parsed from the text's UTF-8
// form. A text that does not parse leaves what the parser left: the status
// is not examined, by design.
template <typename Identifier>
Identifier parse(const WideString& text) {
    Identifier identifier;
    const std::string utf8 = Convert::toString(text);
    (void)identifier.fromString(utf8.c_str());
    return identifier;
}

}  // namespace

TQX::TQXGUID Convert::toTQXGUID(const WideString& guid) {
    return parse<TQX::TQXGUID>(guid);
}

TQX::TQXGUID Convert::toTQXGUID(const IWcfBridge::DesktopPool& pool) {
    return toTQXGUID(pool.guid);
}

TQX::TQXGUID Convert::toTQXGUID(const IWcfBridge::VirtualEnvironmentInfo& env) {
    return toTQXGUID(env.guid);
}

TQX::TQXEID Convert::toEid(const WideString& eid) {
    return parse<TQX::TQXEID>(eid);
}

TQX::TQXEID Convert::toEid(const IWcfBridge::VirtualizationHost& host) {
    return toEid(host.eid);
}

TQX::TQXEID Convert::toEid(const IWcfBridge::ManagedDesktop& desktop) {
    return toEid(desktop.eid);
}

TQX::TQXEID Convert::toEid(const IWcfBridge::VirtualEnvironmentInfo& env) {
    return toEid(env.eid);
}

WideBuffer Convert::toVector(const TQX::TQXGUID& guid) {
    return toVector(guid.toString());
}

Convert& Convert::operator=(const Convert&) = default;
