// The paging and sorting parameters of a VDI browse request, and the readers
// that take them out of a framework message.
//
// A caller default-constructs a record, applies the record's Reader to the
// request's message iterator and the record, and uses the members when the
// status is 0. A Reader only reads the message (through its iterator's
// const operations) and writes the record; its status is the framework's
// (0 for success, the iterator's own code otherwise), or -1 where Paging's
// first read fails. Readers reset nothing before reading: a member handed to
// a failed read holds what the iterator left in it, and a member never
// reached keeps its value. Nothing is caught: an iterator's exception, or
// std::bad_alloc, reaches the caller. Readers and records keep no state of
// their own: any number may run at once on distinct records.
#pragma once

#include <vdi/export.h>

#include <tqx/TQXMessageIterator.h>

#include <cstdint>
#include <string>

namespace VDI::Browse {

struct Paging {
    VDIINTEROP_EXPORT Paging();
    Paging(const Paging&) = default;
    VDIINTEROP_EXPORT Paging& operator=(const Paging& other);

    // Both zero after default construction.
    std::int32_t value1087;  // the message element with tag 1087
    std::int32_t value1377;  // the message element with tag 1377

    struct Reader {
        Reader() = default;
        Reader(const Reader&) = default;
        VDIINTEROP_EXPORT Reader& operator=(const Reader& other);

        // Reads tag 1087, then tag 1377. Returns -1 when the first read fails,
        // without a second read; otherwise the status of the second read.
        VDIINTEROP_EXPORT int operator()(const TQX::TQXMessageIterator& message,
                                         Paging& paging) const;
    };

    struct Writer {
        Writer() = default;
        Writer(const Writer&) = default;
        VDIINTEROP_EXPORT Writer& operator=(const Writer& other);
    };
};

struct Sorting {
    VDIINTEROP_EXPORT Sorting();
    VDIINTEROP_EXPORT Sorting(const Sorting& other);
    // Assigns the flag first: when copying the text runs out of memory, the
    // target keeps the new flag and its old text.
    VDIINTEROP_EXPORT Sorting& operator=(const Sorting& other);
    VDIINTEROP_EXPORT ~Sorting();

    // false and empty after default construction.
    bool ascending;       // whether the message holds the element "ascending"
    std::string orderBy;  // the text of the element "order-by"

    struct Reader {
        Reader() = default;
        Reader(const Reader&) = default;
        VDIINTEROP_EXPORT Reader& operator=(const Reader& other);

        // Sets `ascending` from whether "ascending" is present, then reads
        // "order-by" into `orderBy` and returns the status of that read.
        VDIINTEROP_EXPORT int operator()(const TQX::TQXMessageIterator& message,
                                         Sorting& sorting) const;
    };

    struct Writer {
        Writer() = default;
        Writer(const Writer&) = default;
        VDIINTEROP_EXPORT Writer& operator=(const Writer& other);
    };
};

}  // namespace VDI::Browse
