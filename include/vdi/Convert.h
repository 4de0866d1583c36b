// Conversions between the bridge's UTF-16 text and the agent framework's
// UTF-8 text and identifiers.
//
// Every conversion reads its argument during the call only and returns a new
// value. None reports failure or throws an exception of its own: ill-formed
// text is converted leniently (each maximal ill-formed part becomes one
// U+FFFD; on Windows, with the platform's converter, as many U+FFFD as it
// writes), a text that does not parse leaves the identifier as the
// framework's parser left it, and std::bad_alloc or a framework exception
// reaches the caller unchanged.
#pragma once

#include <vdi/WideString.h>
#include <vdi/export.h>

#include <IWcfBridge.h>
#include <tqx/TQXGUID.h>

#include <string>

struct Convert {
    // The UTF-8 form of the text in front of the string's first zero code unit.
    // Never holds a zero byte; empty when the text cannot be measured.
    VDIINTEROP_EXPORT static std::string toString(const WideString& text);

    // The UTF-16 form of all of the text's bytes, zero bytes included, followed
    // by one zero code unit; that zero alone when the text cannot be measured.
    VDIINTEROP_EXPORT static WideBuffer toVector(const std::string& text);

    // The framework's text of the GUID as a wide buffer, as toVector above.
    VDIINTEROP_EXPORT static WideBuffer toVector(const TQX::TQXGUID& guid);

    // A default-constructed identifier that the framework has parsed the UTF-8
    // form of the text (or of the record's identifier member) into.
    VDIINTEROP_EXPORT static TQX::TQXGUID toTQXGUID(const WideString& guid);
    VDIINTEROP_EXPORT static TQX::TQXGUID toTQXGUID(const IWcfBridge::DesktopPool& pool);
    VDIINTEROP_EXPORT static TQX::TQXGUID toTQXGUID(const IWcfBridge::VirtualEnvironmentInfo& env);

    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const WideString& eid);
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const IWcfBridge::VirtualizationHost& host);
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const IWcfBridge::ManagedDesktop& desktop);
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const IWcfBridge::VirtualEnvironmentInfo& env);

    // Convert holds nothing; assignment copies nothing.
    VDIINTEROP_EXPORT Convert& operator=(const Convert& other);
};
