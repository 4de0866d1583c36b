// The browse records, and the readers on real in-memory messages.
#include <vdi/Browse.h>

#include <tqx/TQXMemoryMessage.h>
#include <tqx/TQXStatus.h>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

using TQX::TQXMemoryMessage;
using TQX::TQXMemoryMessageIterator;
using VDI::Browse::Paging;
using VDI::Browse::Sorting;

// Pins the Paging and Sorting records at two levels: type traits plus default, copy and assignment
// behaviour, then their readers run on messages built in memory. The message tests are tables in
// which a row holds a message, the status the reader must return and the values the record must
// hold afterwards. A loop fills the record with marker values, wraps the message in an iterator
// and calls the reader. The Paging markers and the text "old" occur in no message, so a row also
// shows what a failed read leaves alone.
static_assert(std::is_trivially_copy_constructible_v<Paging>);
static_assert(std::is_trivially_destructible_v<Paging>);
// Readers and writers hold no state, so a temporary such as Paging::Reader() can be made for a
// single call.
static_assert(std::is_empty_v<Paging::Reader> && std::is_empty_v<Paging::Writer>);
static_assert(std::is_empty_v<Sorting::Reader> && std::is_empty_v<Sorting::Writer>);
static_assert(!std::is_polymorphic_v<Paging> && !std::is_polymorphic_v<Sorting>);
static_assert(sizeof(Sorting::ascending) == 1);

TEST(BrowseRecords, DefaultsAreZeroFalseAndEmpty) {
    const Paging paging;
    EXPECT_EQ(paging.value1087, 0);
    EXPECT_EQ(paging.value1377, 0);
    const Sorting sorting;
    EXPECT_FALSE(sorting.ascending);
    EXPECT_EQ(sorting.orderBy, "");
}

TEST(BrowseRecords, CopiesHoldTheSameValues) {
    Paging paging;
    paging.value1087 = 50;
    paging.value1377 = -3;
    const Paging copied(paging);
    Paging assigned;
    // Comparing addresses shows that assignment returns the target itself and not a copy of it.
    EXPECT_EQ(&(assigned = paging), &assigned);
    // The cast gives both pointers one type; a braced list of const and non-const pointers would
    // not deduce.
    for (const Paging* p : {&copied, static_cast<const Paging*>(&assigned)}) {
        EXPECT_EQ(p->value1087, 50);
        EXPECT_EQ(p->value1377, -3);
    }

    Sorting sorting;
    sorting.ascending = true;
    sorting.orderBy = "a sort key long enough to live on the heap";
    const Sorting copy(sorting);
    Sorting target;
    target.orderBy = "old";
    EXPECT_EQ(&(target = sorting), &target);
    for (const Sorting* s : {&copy, static_cast<const Sorting*>(&target)}) {
        EXPECT_TRUE(s->ascending);
        EXPECT_EQ(s->orderBy, sorting.orderBy);
    }
    // Going through a reference makes the next line a self-assignment, which must not lose the
    // text.
    const Sorting& same = target;
    target = same;
    EXPECT_EQ(target.orderBy, sorting.orderBy);
}

struct PagingCase {
    const char* what;
    TQXMemoryMessage message;
    // 0 when both reads succeed, -1 when the read of 1087 fails, otherwise the status of the read
    // of 1377.
    int status;
    // Value after the call; -8 here, or -9 in value1377, means the reader left the field alone.
    std::int32_t value1087;
    std::int32_t value1377;
};

TEST(PagingOnMessages, TheMessageCases) {
    // In "only 1377" the first read fails, so the result is -1 and value1377 keeps -9 although the
    // message holds 25. In "1377 as text" the 1 is already stored when the second read fails with
    // the type error.
    const PagingCase cases[] = {
        {"both tags", TQXMemoryMessage().addInt("offset", 1087, 40).addInt("limit", 1377, 25), 0,
         40, 25},
        {"only 1087", TQXMemoryMessage().addInt("offset", 1087, 40), TQX::TQX_E_NOT_FOUND, 40, -9},
        {"only 1377", TQXMemoryMessage().addInt("limit", 1377, 25), -1, -8, -9},
        {"neither", TQXMemoryMessage().addString("order-by", 1, "name"), -1, -8, -9},
        {"empty message", TQXMemoryMessage(), -1, -8, -9},
        {"1377 as text", TQXMemoryMessage().addInt("offset", 1087, 1).addString("limit", 1377, "x"),
         TQX::TQX_E_TYPE, 1, -9},
    };
    for (const auto& c : cases) {
        Paging paging;
        paging.value1087 = -8;
        paging.value1377 = -9;
        const TQXMemoryMessageIterator iterator(c.message);
        EXPECT_EQ(Paging::Reader()(iterator, paging), c.status) << c.what;
        EXPECT_EQ(paging.value1087, c.value1087) << c.what;
        EXPECT_EQ(paging.value1377, c.value1377) << c.what;
    }
}

struct SortingCase {
    const char* what;
    TQXMemoryMessage message;
    int status;
    bool ascending;
    const char* orderBy;
};

TEST(SortingOnMessages, TheMessageCases) {
    // The flag tells whether an "ascending" element exists, not what it contains: "both" carries
    // the value 0 and still expects true, and in the last row an empty string sets it too.
    const SortingCase cases[] = {
        {"both", TQXMemoryMessage().addInt("ascending", 2, 0).addString("order-by", 3, "name"), 0,
         true, "name"},
        {"order-by only", TQXMemoryMessage().addString("order-by", 3, "name"), 0, false, "name"},
        {"ascending only", TQXMemoryMessage().addInt("ascending", 2, 1), TQX::TQX_E_NOT_FOUND, true,
         "old"},
        {"neither", TQXMemoryMessage().addInt("offset", 1087, 4), TQX::TQX_E_NOT_FOUND, false,
         "old"},
        {"order-by not text",
         TQXMemoryMessage().addString("ascending", 2, "").addInt("order-by", 3, 7), TQX::TQX_E_TYPE,
         true, "old"},
    };
    for (const auto& c : cases) {
        // Both starting values are needed: starting from false alone, a reader that forgot to
        // clear the flag for a missing element would still pass.
        for (bool before : {false, true}) {
            Sorting sorting;
            sorting.ascending = before;
            sorting.orderBy = "old";
            const TQXMemoryMessageIterator iterator(c.message);
            EXPECT_EQ(Sorting::Reader()(iterator, sorting), c.status) << c.what;
            EXPECT_EQ(sorting.ascending, c.ascending) << c.what;
            EXPECT_EQ(sorting.orderBy, c.orderBy) << c.what;
        }
    }
}

}  // namespace
