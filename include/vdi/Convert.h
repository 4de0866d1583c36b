// Conversions between the bridge's UTF-16 text and the agent framework's
// UTF-8 text and identifiers.
//
// Every conversion reads its argument during the call only and returns a new
// value that the caller owns. None reports failure or throws an exception of
// its own, and none keeps state: every call may run on any thread.
//
// Ill-formed text is converted leniently, never rejected: each maximal
// ill-formed part of UTF-8, and each unpaired surrogate of UTF-16, becomes
// one U+FFFD. On Windows with the platform's converter (the default build),
// ill-formed UTF-8 becomes what that converter writes, which differs by
// Windows version (the README's table): another number of U+FFFD, and an
// unfinished sequence may take the byte after it into its U+FFFD, a zero
// byte included. Under Wine, toVector("x\xF0" "A") gives 0078 FFFD 0000 and
// toVector(std::string("x\xF0\0", 3)) gives 0078 FFFD 0000 too, where our
// converter gives 0078 FFFD 0041 0000 and 0078 FFFD 0000 0000; real Windows
// may differ again. Where the converter takes the terminator so, the result
// still ends with exactly one zero unit.
//
// A text cannot be measured when it or its conversion, with its terminator,
// takes more than INT_MAX units (2^31 - 1), the most a converter's signed
// 32-bit count can say, or when the converter reports a failure: toString
// then gives the empty string and toVector a buffer of one zero unit,
// exactly as for an empty text. Nothing else tells the two apart.
//
// std::bad_alloc, and any exception of the framework's, reaches the caller
// unchanged; nothing partial is returned.
#pragma once

#include <vdi/WideString.h>
#include <vdi/export.h>

#include <IWcfBridge.h>
#include <tqx/TQXGUID.h>

#include <string>

struct Convert {
    // The UTF-8 form of the text in front of the string's first zero code
    // unit (the units after it are read but dropped). Never holds a zero
    // byte; empty when the text cannot be measured.
    VDIINTEROP_EXPORT static std::string toString(const WideString& text);

    // The UTF-16 form of all of the text's bytes, zero bytes included (each
    // becomes a zero unit at its place), followed by exactly one zero code
    // unit; that zero alone when the text cannot be measured.
    VDIINTEROP_EXPORT static WideBuffer toVector(const std::string& text);

    // The framework's text of the GUID (TQXGUIDBase::toString), widened by
    // toVector above.
    VDIINTEROP_EXPORT static WideBuffer toVector(const TQX::TQXGUID& guid);

    // A default-constructed identifier into which the framework's parser
    // (TQXGUIDBase::fromString) has read the UTF-8 form that toString gives
    // of the text: up to its first zero unit, ill-formed parts as U+FFFD.
    // The parser is always handed a zero-terminated text, never a null
    // pointer: the empty text where the text is empty or cannot be
    // measured. Its status is not examined: a text that does not parse
    // leaves the identifier as the parser left it.
    VDIINTEROP_EXPORT static TQX::TQXGUID toTQXGUID(const WideString& guid);
    // The same of the record's `guid` member; nothing else of it is read.
    VDIINTEROP_EXPORT static TQX::TQXGUID toTQXGUID(const IWcfBridge::DesktopPool& pool);
    VDIINTEROP_EXPORT static TQX::TQXGUID toTQXGUID(const IWcfBridge::VirtualEnvironmentInfo& env);

    // As toTQXGUID, into the framework's TQXEID.
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const WideString& eid);
    // The same of the record's `eid` member; nothing else of it is read.
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const IWcfBridge::VirtualizationHost& host);
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const IWcfBridge::ManagedDesktop& desktop);
    VDIINTEROP_EXPORT static TQX::TQXEID toEid(const IWcfBridge::VirtualEnvironmentInfo& env);

    // Convert holds nothing; assignment copies nothing.
    VDIINTEROP_EXPORT Convert& operator=(const Convert& other);
};
