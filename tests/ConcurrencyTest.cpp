// Many threads convert shared inputs and read their own messages at once;
// every result equals the one computed on a single thread.
#include <vdi/Browse.h>
#include <vdi/Convert.h>

#include <tqx/TQXMemoryMessage.h>

#include "support/MixedText.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using vdi::test::wide;

// Runs the conversions and the Browse readers on eight threads and compares each result with one
// computed beforehand. The main thread builds the inputs, fills this struct and only then starts
// the workers, so both are merely read while the threads run and need no lock. Entry i of each
// vector here belongs to input i of its kind. The workers report through one atomic counter, which
// is checked after they have been joined.
struct Expected {
    std::vector<std::string> utf8;
    std::vector<WideBuffer> utf16;
    std::vector<TQX::TQXGUID> guids;
    std::vector<TQX::TQXEID> eids;
    std::vector<WideBuffer> guidTexts;
};

TEST(Concurrency, SharedInputsConvertTheSameOnEveryThread) {
    std::vector<std::string> narrow;
    std::vector<WideString> wideInputs;
    // The size argument grows with the seed, from 700 to 8400 for the narrow texts and from 500 to
    // 6000 for the wide ones, and the last argument alternates so that both settings occur.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        narrow.push_back(vdi::test::mixedUtf8(seed * 700, seed, seed % 2 == 0));
        wideInputs.push_back(wide(vdi::test::mixedUtf16(seed * 500, seed, seed % 3 == 0)));
    }
    std::vector<IWcfBridge::ManagedDesktop> desktops(4);
    std::vector<IWcfBridge::DesktopPool> pools(4);
    // The third text does not parse, so the threads also run the path of a failed parse together.
    const char16_t* ids[] = {u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
                             u"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", u"not an identifier",
                             u"{11111111-2222-3333-4444-555555555555}"};
    for (std::size_t i = 0; i < 4; ++i) {
        desktops[i].eid = wide(ids[i]);
        desktops[i].name = wide(u"desk");
        // The reversed index gives the desktop and the pool at one position different texts:
        // desktop 0 takes the first and pool 0 the last.
        pools[i].guid = wide(ids[3 - i]);
    }

    Expected expected;
    for (const auto& text : narrow) {
        expected.utf16.push_back(Convert::toVector(text));
    }
    for (const auto& text : wideInputs) {
        expected.utf8.push_back(Convert::toString(text));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        expected.eids.push_back(Convert::toEid(desktops[i]));
        expected.guids.push_back(Convert::toTQXGUID(pools[i]));
        // The text is made from the identifier just added, so this must follow the push into
        // guids.
        expected.guidTexts.push_back(Convert::toVector(expected.guids.back()));
    }

    // Workers only count differences; an atomic add keeps two threads that fail at once from
    // losing one.
    std::atomic<int> mismatches{0};
    const auto work = [&](unsigned thread) {
        const auto check = [&](bool same) {
            if (!same) {
                mismatches.fetch_add(1);
            }
        };
        for (int round = 0; round < 20; ++round) {
            for (std::size_t i = 0; i < narrow.size(); ++i) {
                // Each thread starts at a different input and wraps around: with 12 inputs, thread
                // 3 starts at 3 and reaches input 0 when i is 9. All inputs are still covered in
                // each round.
                const std::size_t k = (i + thread) % narrow.size();
                check(Convert::toVector(narrow[k]) == expected.utf16[k]);
                check(Convert::toString(wideInputs[k]) == expected.utf8[k]);
            }
            for (std::size_t i = 0; i < 4; ++i) {
                check(Convert::toEid(desktops[i]) == expected.eids[i]);
                check(Convert::toTQXGUID(pools[i]) == expected.guids[i]);
                check(Convert::toVector(expected.guids[i]) == expected.guidTexts[i]);
            }
            // Each thread's own message, read with the shared-nothing readers.
            TQX::TQXMemoryMessage request;
            // The thread number and the round go into the message, so a value that crossed over
            // from another thread's message would show up as a mismatch.
            request.addInt("offset", 1087, static_cast<std::int32_t>(thread))
                .addInt("limit", 1377, round)
                .addString("order-by", 3, "name" + std::to_string(thread));
            const TQX::TQXMemoryMessageIterator iterator(request);
            VDI::Browse::Paging paging;
            VDI::Browse::Sorting sorting;
            check(VDI::Browse::Paging::Reader()(iterator, paging) == 0);
            check(paging.value1087 == static_cast<std::int32_t>(thread) &&
                  paging.value1377 == round);
            check(VDI::Browse::Sorting::Reader()(iterator, sorting) == 0);
            // The message has no "ascending" element, so the flag must come out false.
            check(!sorting.ascending && sorting.orderBy == "name" + std::to_string(thread));
        }
    };

    std::vector<std::thread> threads;
    for (unsigned thread = 0; thread < 8; ++thread) {
        threads.emplace_back(work, thread);
    }
    // The workers hold references to the locals of this test, so all must end before those go out
    // of scope and before the counter is read.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
