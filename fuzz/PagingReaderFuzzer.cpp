// Paging::Reader against every sequence of iterator answers.
#include <vdi/Browse.h>

#include "FuzzSupport.h"
#include "ScriptedIterator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vdi::fuzz::require;
    const vdi::fuzz::ScriptedIterator message(data, size);
    VDI::Browse::Paging paging;
    // The first eight input bytes give both members their starting values. Each read then takes up
    // to eight more, a value and then a status; once the input runs out these are zeros, which
    // count as success.
    paging.value1087 = message.take();
    paging.value1377 = message.take();
    // Saved for value1377 alone: a failed first read may still have written value1087, so nothing
    // is required of that member's value.
    const std::int32_t before1377 = paging.value1377;

    const int status = VDI::Browse::Paging::Reader()(message, paging);

    const auto& calls = message.calls;
    require(!calls.empty() && calls[0].operation == "readInt" && calls[0].tag == 1087 &&
                calls[0].target == &paging.value1087,
            "the first read is of tag 1087 into value1087");
    // A raw status of 5 stays 5 and must come back as -1, while a raw 8 is a multiple of 4,
    // becomes 0 and leads to the second read.
    if (message.statuses[0] != 0) {
        require(status == -1, "a failed first read gives -1");
        require(calls.size() == 1, "a failed first read makes no second read");
        require(paging.value1377 == before1377, "value1377 is untouched after a failed first read");
        return 0;
    }
    require(calls.size() == 2 && calls[1].operation == "readInt" && calls[1].tag == 1377 &&
                calls[1].target == &paging.value1377,
            "the second read is of tag 1377 into value1377");
    require(status == message.statuses[1], "the second read's status passes through");
    return 0;
}
