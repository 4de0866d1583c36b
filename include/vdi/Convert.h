// Conversions between the bridge's UTF-16 text and the agent framework's
// UTF-8 text and identifiers.
//
// Every conversion reads its argument during the call only and returns a new
// value. None reports failure or throws an exception of its own: ill-formed
// text is converted leniently (each ill-formed part becomes U+FFFD), and
// std::bad_alloc reaches the caller unchanged.
#pragma once

#include <vdi/WideString.h>
#include <vdi/export.h>

#include <string>

struct Convert {
    // The UTF-8 form of the text in front of the string's first zero code unit.
    // Never holds a zero byte; empty when the text cannot be measured.
    VDIINTEROP_EXPORT static std::string toString(const WideString& text);

    // The UTF-16 form of all of the text's bytes, zero bytes included, followed
    // by one zero code unit; that zero alone when the text cannot be measured.
    VDIINTEROP_EXPORT static WideBuffer toVector(const std::string& text);
};
