// Sorting::Reader against every sequence of iterator answers.
#include <vdi/Browse.h>

#include "FuzzSupport.h"
#include "ScriptedIterator.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vdi::fuzz::require;
    const vdi::fuzz::ScriptedIterator message(data, size);
    VDI::Browse::Sorting sorting;
    // Starting from either value shows that the reader sets the flag both ways, rather than
    // leaving it alone when the element is absent.
    sorting.ascending = message.take() % 2 != 0;
    sorting.orderBy = std::to_string(message.take());
    const std::string orderByBefore = sorting.orderBy;

    const int status = VDI::Browse::Sorting::Reader()(message, sorting);

    const auto& calls = message.calls;
    // Checked first because the lines below index both entries. The count holds even when
    // findElement fails: its status of 7, say, makes the flag false, and "order-by" is still read.
    require(calls.size() == 2, "exactly two calls");
    require(calls[0].operation == "findElement" && calls[0].name == "ascending",
            "first findElement of \"ascending\"");
    require(calls[1].operation == "readString" && calls[1].name == "order-by" &&
                calls[1].target == &sorting.orderBy,
            "then readString of \"order-by\" into orderBy");
    // The iterator copied the string on entry to readString, so this comparison still works after
    // the read has replaced the text.
    require(calls[1].valueSeen == orderByBefore, "orderBy reaches the read without being emptied");
    require(sorting.ascending == (message.statuses[0] == 0), "ascending is true exactly for 0");
    require(status == message.statuses[1], "the string read's status passes through");
    return 0;
}
