// A code-page converter double for the seam (CodePage.h), behind the
// platform converter's paths: it records every call, and either passes it
// on to our own converter or answers as scripted.
#pragma once

#include <vector>

namespace vdi::test {

struct CodePageCall {
    bool toUtf8;  // wideToUtf8 rather than utf8ToWide
    const void* src;
    int srcCount;
    bool hasOutput;
    int dstSize;
};

struct CodePageScript {
    bool failMeasuring = false;   // the measuring call returns 0
    bool skipConverting = false;  // the converting call writes nothing and returns 0
    bool readInput = true;        // false: answer without touching the input
    // utf8ToWide takes the last text byte together with the terminator and
    // gives U+FFFD for both, as some platform converters do with an
    // unfinished sequence at the end.
    bool swallowTerminator = false;
    int measuredAnswer = 1;  // what measuring returns when readInput is false
    std::vector<CodePageCall> calls;
};

// The script in force; reset it at the start of each test.
CodePageScript& codePageScript();

}  // namespace vdi::test
