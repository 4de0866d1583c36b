// The exact calls each reader makes on the message iterator, and what it
// does with the answers.
#include <vdi/Browse.h>

#include "doubles/MockMessageIterator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Eq;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::SetArgPointee;
using ::testing::StrictMock;
using ::testing::Throw;
using VDI::Browse::Paging;
using VDI::Browse::Sorting;
using Iterator = StrictMock<vdi::test::MockMessageIterator>;

// Scripts the message iterator with a strict mock, so a call without an expectation fails the
// test, and checks which calls the readers make and what they do with the answers. Paging::Reader
// reads 1087, then 1377, and gives up with -1 if the first read fails. Sorting::Reader sets its
// flag from findElement and then returns the status of reading the text. Most expectations match
// the address of the record's own field, which shows that values are read straight into the record
// and not through a temporary.
TEST(PagingReader, ReadsBothTagsInOrderAndSucceeds) {
    Iterator message;
    Paging paging;
    // While this object lives, the expectations set below must be met in the order they are
    // written, so swapping the two reads would fail.
    InSequence inOrder;
    EXPECT_CALL(message, readInt(Eq(&paging.value1087), 1087))
        .WillOnce(DoAll(SetArgPointee<0>(40), Return(0)));
    EXPECT_CALL(message, readInt(Eq(&paging.value1377), 1377))
        .WillOnce(DoAll(SetArgPointee<0>(25), Return(0)));
    EXPECT_EQ(Paging::Reader()(message, paging), 0);
    EXPECT_EQ(paging.value1087, 40);
    EXPECT_EQ(paging.value1377, 25);
}

// Every nonzero status counts as a failure, positive ones included, and is replaced by -1: a 7
// from the iterator comes out as -1. The strict mock has no expectation for 1377 here, so a second
// read would fail the test.
TEST(PagingReader, AFailedFirstReadIsMinusOneWithNoSecondRead) {
    // The two extremes catch a reader that narrows the status or tests only its sign.
    for (int status : {1, -1, 7, INT_MIN, INT_MAX}) {
        Iterator message;
        Paging paging;
        paging.value1087 = 11;
        paging.value1377 = 22;
        // What a failed read leaves in its value stays there: nothing is reset.
        EXPECT_CALL(message, readInt(Eq(&paging.value1087), 1087))
            .WillOnce(DoAll(SetArgPointee<0>(99), Return(status)));
        EXPECT_EQ(Paging::Reader()(message, paging), -1) << status;
        EXPECT_EQ(paging.value1087, 99);
        EXPECT_EQ(paging.value1377, 22);
    }
}

// Unlike the first read, the second keeps its own code: 7 comes out as 7. A caller that gets -1
// therefore can't tell from the status alone which of the two reads failed.
TEST(PagingReader, TheSecondReadsStatusPassesThroughUnchanged) {
    for (int status : {7, -1, 2, INT_MIN, INT_MAX}) {
        Iterator message;
        Paging paging;
        paging.value1377 = 22;
        InSequence inOrder;
        EXPECT_CALL(message, readInt(Eq(&paging.value1087), 1087))
            .WillOnce(DoAll(SetArgPointee<0>(40), Return(0)));
        // This answer writes nothing to the field, so the 22 checked below shows that the reader
        // adds no reset of its own after a failure.
        EXPECT_CALL(message, readInt(Eq(&paging.value1377), 1377)).WillOnce(Return(status));
        EXPECT_EQ(Paging::Reader()(message, paging), status);
        EXPECT_EQ(paging.value1087, 40);
        EXPECT_EQ(paging.value1377, 22);
    }
}

// There is no rollback: the 5 stored by the first read is still in the record after the second one
// throws.
TEST(PagingReader, AnIteratorExceptionReachesTheCaller) {
    Iterator message;
    Paging paging;
    InSequence inOrder;
    EXPECT_CALL(message, readInt(_, 1087)).WillOnce(DoAll(SetArgPointee<0>(5), Return(0)));
    EXPECT_CALL(message, readInt(_, 1377)).WillOnce(Throw(std::runtime_error("gone")));
    EXPECT_THROW(Paging::Reader()(message, paging), std::runtime_error);
    EXPECT_EQ(paging.value1087, 5);
}

// Every pairing of the two statuses: `ascending` is true exactly for a found
// element, is overwritten whatever it held, and the result is the string
// read's status.
TEST(SortingReader, FlagFromFindElementAndStatusFromReadString) {
    // These are statuses, not truth values: 0 means found, so 1 must give false just as -1 and 7
    // do.
    for (int found : {0, 1, -1, 7}) {
        for (int read : {0, 3, -1}) {
            for (bool before : {false, true}) {
                Iterator message;
                Sorting sorting;
                sorting.ascending = before;
                sorting.orderBy = "kept until the read";
                InSequence inOrder;
                EXPECT_CALL(message, findElement(std::string("ascending"))).WillOnce(Return(found));
                EXPECT_CALL(message, readString(Eq(&sorting.orderBy), std::string("order-by")))
                    .WillOnce([&](std::string* value, const std::string&) {
                        // The string reaches the read as it was, not emptied.
                        EXPECT_EQ(*value, "kept until the read");
                        // Checked inside the read, this shows that the flag is written before the
                        // string is asked for, not after the read returns.
                        EXPECT_EQ(sorting.ascending, found == 0);
                        // Only a successful read changes the text, so on 3 and -1 the old text
                        // must survive both the iterator and the reader.
                        if (read == 0) {
                            *value = "name";
                        }
                        return read;
                    });
                EXPECT_EQ(Sorting::Reader()(message, sorting), read);
                EXPECT_EQ(sorting.ascending, found == 0);
                EXPECT_EQ(sorting.orderBy, read == 0 ? "name" : "kept until the read");
            }
        }
    }
}

// The flag starts as false, so the true seen after the throw can only have been stored before the
// string read began. The record is left half updated, with a new flag and its old text.
TEST(SortingReader, AnExceptionFromTheStringReadLeavesTheFlagSet) {
    Iterator message;
    Sorting sorting;
    sorting.orderBy = "old";
    InSequence inOrder;
    EXPECT_CALL(message, findElement(std::string("ascending"))).WillOnce(Return(0));
    EXPECT_CALL(message, readString(_, std::string("order-by")))
        .WillOnce(Throw(std::runtime_error("gone")));
    EXPECT_THROW(Sorting::Reader()(message, sorting), std::runtime_error);
    EXPECT_TRUE(sorting.ascending);
    EXPECT_EQ(sorting.orderBy, "old");
}

// Starting from true catches a reader that clears the flag before it asks for the element. The
// strict mock also fails the test if readString is called after the throw.
TEST(SortingReader, AnExceptionFromFindElementStopsBeforeAnyChange) {
    Iterator message;
    Sorting sorting;
    sorting.ascending = true;
    EXPECT_CALL(message, findElement(_)).WillOnce(Throw(std::runtime_error("gone")));
    EXPECT_THROW(Sorting::Reader()(message, sorting), std::runtime_error);
    EXPECT_TRUE(sorting.ascending);
}

// The functors have no members to copy, so assignment only has to hand back its left operand,
// which the address comparison checks.
TEST(Readers, ReadersAndWritersAssignNothingAndReturnTheTarget) {
    Paging::Reader pagingReader;
    Sorting::Reader sortingReader;
    Paging::Writer pagingWriter;
    Sorting::Writer sortingWriter;
    EXPECT_EQ(&(pagingReader = Paging::Reader()), &pagingReader);
    EXPECT_EQ(&(sortingReader = Sorting::Reader()), &sortingReader);
    EXPECT_EQ(&(pagingWriter = Paging::Writer()), &pagingWriter);
    EXPECT_EQ(&(sortingWriter = Sorting::Writer()), &sortingWriter);
}

}  // namespace
