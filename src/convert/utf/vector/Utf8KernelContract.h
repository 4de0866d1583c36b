// What a vector kernel gives the shared UTF-8 to UTF-16 passes
// (Utf8ToUtf16Steps.h), as a check that its file makes right after its
// Steps: static_assert(steps::meetsContract<Steps>()). A member that is
// missing, misnamed or takes other arguments fails there, with a message
// that names it, before any pass is compiled over the kernel.
//
// Steps, the kernel's own steps and sizes, has:
//   Bytes                 a register of bytes, for faultBytes and CountSums:
//                         operators &, |, ^ and + (a byte at a time),
//                         zero(), splat(byte), minusSaturated(amount),
//                         highNibbles(), lowNibbles(), table(sixteen
//                         entries), lookUp(table, index)
//   Chunk                 a chunk in registers:
//     load(p)                 the 64 bytes at p
//     isAscii()               whether none is from 0x80
//     from(bound)             bit i: byte i is `bound` (0x80 or more) or above
//     equal(value)            bit i: byte i is `value`
//     sequenceStarts()        bit i: byte i is no continuation byte
//     fourByteLeads()         bit i: byte i is F0 or above
//     widen(p, out)           stores the units of the chunk at p, all ASCII
//   Counter               the counting pass's lookups (Utf8Counting.h):
//     make()                  the tables in registers
//     kStep                   the bytes a step takes, two registers of them
//     index(p)                the lookups' index of the register at p
//     unitsOf(i), tallyOf(i)  their lookups
//     sum(lanes)              the sum of a register's byte lanes
//     countLast(count, p, left)   adds the last `left` bytes, fewer than
//                             kStep, to the count
//   kReadPast             how many bytes past a chunk its decoding reads
//   kOutputSpace          the output space a chunk's whole stores need
//   faults<converting>(p, chunk)
//                         bit i: a fault shows at byte i of the chunk at p,
//                         judged as starting at a sequence; for the
//                         converting pass where `converting`
//   decodeChunk(p, chunk, starts, fours, limit, out)
//                         decodes the sequences that start before `limit`,
//                         each ending within it; returns the bytes decoded
//   decodeReplacing(p, chunk, keep, replaced, limit, out)
//                         decodes the sequences that start at the bytes of
//                         `keep`, all before `limit` and none of four bytes,
//                         those in `replaced` as U+FFFD; returns the units
//   measureFaultyChunk(p, chunk)   restartUnits, inlined or not
//   measureWellFormed(p, end)      the measuring pass's path for well-formed
//                         text, taken after a chunk without faults: chunks
//                         at fixed steps while they have none; returns
//                         their units, with p moved back to the lead of the
//                         sequence their end cuts
//   convertChunks(p, end, out, outEnd)
//                         the kernel's converting loop (over convertChunk),
//                         while the text and the result have space for a
//                         chunk's whole loads and stores; the padded tail
//                         runs it over the last bytes
#pragma once

#include "utf/vector/Utf8Counting.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vdi::utf::steps {

namespace contract {

template <typename S, template <typename> class Member, typename = void>
struct Has : std::false_type {};
template <typename S, template <typename> class Member>
struct Has<S, Member, std::void_t<Member<S>>> : std::true_type {};

template <typename T>
T value() noexcept;  // an operand of type T, in unevaluated checks alone

using Bytes = const unsigned char*;
using Units = char16_t*;

template <typename S>
using BytesOperators = decltype(value<typename S::Bytes>() & value<typename S::Bytes>(),
                                value<typename S::Bytes>() | value<typename S::Bytes>(),
                                value<typename S::Bytes>() ^ value<typename S::Bytes>(),
                                value<typename S::Bytes>() + value<typename S::Bytes>());
template <typename S>
using BytesMade =
    decltype(S::Bytes::zero(), S::Bytes::splat(0),
             S::Bytes::table(value<const std::uint8_t (&)[16]>()),
             S::Bytes::lookUp(value<typename S::Bytes>(), value<typename S::Bytes>()));
template <typename S>
using BytesNibbles =
    decltype(value<typename S::Bytes>().highNibbles(), value<typename S::Bytes>().lowNibbles(),
             value<typename S::Bytes>().minusSaturated(std::uint8_t{0}));

template <typename S>
using ChunkLoad = decltype(S::Chunk::load(value<Bytes>()));
template <typename S>
using ChunkClasses = decltype(std::uint64_t{value<const typename S::Chunk&>().from(0)},
                              std::uint64_t{value<const typename S::Chunk&>().equal(0)},
                              std::uint64_t{value<const typename S::Chunk&>().sequenceStarts()},
                              std::uint64_t{value<const typename S::Chunk&>().fourByteLeads()},
                              bool{value<const typename S::Chunk&>().isAscii()});
template <typename S>
using ChunkWiden =
    decltype(value<const typename S::Chunk&>().widen(value<Bytes>(), value<Units>()));

template <typename S>
using CounterMake = decltype(S::Counter::make(), std::size_t{S::Counter::kStep});
template <typename S>
using CounterLookUps =
    decltype(value<const typename S::Counter&>().unitsOf(S::Counter::index(value<Bytes>())),
             value<const typename S::Counter&>().tallyOf(S::Counter::index(value<Bytes>())),
             std::size_t{S::Counter::sum(S::Counter::index(value<Bytes>()).v)});
template <typename S>
using CounterCountLast = decltype(value<const typename S::Counter&>().countLast(
    value<counting::Count&>(), value<Bytes>(), std::size_t{0}));

template <typename S>
using Sizes = decltype(std::size_t{S::kReadPast}, std::size_t{S::kOutputSpace});
template <typename S>
using Faults = decltype(
    std::uint64_t{S::template faults<true>(value<Bytes>(), value<const typename S::Chunk&>())},
    std::uint64_t{S::template faults<false>(value<Bytes>(), value<const typename S::Chunk&>())});
template <typename S>
using DecodeChunk = decltype(std::size_t{
    S::decodeChunk(value<Bytes>(), value<const typename S::Chunk&>(), std::uint64_t{0},
                   std::uint64_t{0}, std::size_t{0}, value<Units&>())});
template <typename S>
using DecodeReplacing = decltype(std::size_t{
    S::decodeReplacing(value<Bytes>(), value<const typename S::Chunk&>(), std::uint64_t{0},
                       std::uint64_t{0}, std::size_t{0}, value<Units>())});
template <typename S>
using MeasureFaultyChunk = decltype(std::size_t{
    S::measureFaultyChunk(value<Bytes&>(), value<const typename S::Chunk&>())});
template <typename S>
using MeasureWellFormed = decltype(std::size_t{
    S::measureWellFormed(value<Bytes&>(), value<Bytes>())});
template <typename S>
using ConvertChunks =
    decltype(S::convertChunks(value<Bytes&>(), value<Bytes>(), value<Units&>(), value<Units>()));

}  // namespace contract

// Whether Steps has every member above; each one missing fails with its
// name.
template <typename S>
constexpr bool meetsContract() noexcept {
    using contract::Has;
    static_assert(Has<S, contract::BytesOperators>::value,
                  "Steps::Bytes needs operators &, |, ^ and + of two Bytes");
    static_assert(Has<S, contract::BytesMade>::value,
                  "Steps::Bytes needs static zero(), splat(byte), table(entries) and "
                  "lookUp(table, index)");
    static_assert(Has<S, contract::BytesNibbles>::value,
                  "Steps::Bytes needs highNibbles(), lowNibbles() and minusSaturated(amount)");
    static_assert(Has<S, contract::ChunkLoad>::value,
                  "Steps::Chunk needs static load(const unsigned char* p)");
    static_assert(Has<S, contract::ChunkClasses>::value,
                  "Steps::Chunk needs isAscii(), from(bound), equal(value), sequenceStarts() "
                  "and fourByteLeads(), the last four as 64-bit masks");
    static_assert(Has<S, contract::ChunkWiden>::value,
                  "Steps::Chunk needs widen(const unsigned char* p, char16_t* out)");
    static_assert(Has<S, contract::CounterMake>::value,
                  "Steps::Counter needs static make() and the size kStep");
    static_assert(Has<S, contract::CounterLookUps>::value,
                  "Steps::Counter needs static index(p), unitsOf(index), tallyOf(index) and "
                  "static sum(lanes)");
    static_assert(Has<S, contract::CounterCountLast>::value,
                  "Steps::Counter needs countLast(counting::Count&, const unsigned char* p, "
                  "std::size_t left)");
    static_assert(Has<S, contract::Sizes>::value,
                  "Steps needs the sizes kReadPast and kOutputSpace");
    static_assert(Has<S, contract::Faults>::value,
                  "Steps needs template <bool converting> faults(p, chunk), a 64-bit mask");
    static_assert(Has<S, contract::DecodeChunk>::value,
                  "Steps needs decodeChunk(p, chunk, starts, fours, limit, char16_t*& out)");
    static_assert(Has<S, contract::DecodeReplacing>::value,
                  "Steps needs decodeReplacing(p, chunk, keep, replaced, limit, char16_t* out)");
    static_assert(Has<S, contract::MeasureFaultyChunk>::value,
                  "Steps needs measureFaultyChunk(const unsigned char*& p, chunk)");
    static_assert(Has<S, contract::MeasureWellFormed>::value,
                  "Steps needs measureWellFormed(const unsigned char*& p, end)");
    static_assert(
        Has<S, contract::ConvertChunks>::value,
        "Steps needs convertChunks(const unsigned char*& p, end, char16_t*& out, outEnd)");
    return true;
}

}  // namespace vdi::utf::steps
