// The tables of the UTF-8 validation by nibble lookups that the vector
// kernels share, after Keiser and Lemire ("Validating UTF-8 in less than one
// instruction per byte", 2021).
//
// Every byte is judged together with the byte before it. Each kind of fault
// a pair of bytes can show has a bit; three tables, indexed by the high
// nibble of the earlier byte, its low nibble and the high nibble of the
// later byte, give for each nibble the faults that nibble is consistent
// with. A fault is where all three tables agree on a bit. One kind of pair
// cannot be judged from two bytes alone: two continuation bytes in a row are
// right exactly when a three- or four-byte lead stands two or three bytes
// back, which each kernel checks apart so that it cancels that bit.
#pragma once

#include <cstdint>

namespace vdi::utf::validation {

// The kinds of fault, as pairs [earlier byte] [later byte].
inline constexpr std::uint8_t tooShort = 1 << 0;      // [lead] [not a continuation]
inline constexpr std::uint8_t tooLong = 1 << 1;       // [ASCII] [continuation]
inline constexpr std::uint8_t overlong3 = 1 << 2;     // [E0] [80..9F]
inline constexpr std::uint8_t tooLarge = 1 << 3;      // [F4] [90..BF], [F5..FF] [any]
inline constexpr std::uint8_t surrogate = 1 << 4;     // [ED] [A0..BF]
inline constexpr std::uint8_t overlong2 = 1 << 5;     // [C0 or C1] [continuation]
inline constexpr std::uint8_t tooLarge1000 = 1 << 6;  // [F5..FF] [80..8F]
inline constexpr std::uint8_t overlong4 = 1 << 6;     // [F0] [80..8F]; shares a bit with the above
inline constexpr std::uint8_t twoConts = 1 << 7;      // [continuation] [continuation]
// A low nibble says nothing about these: every low nibble allows them.
inline constexpr std::uint8_t carry = tooShort | tooLong | twoConts;
inline constexpr std::uint8_t large = carry | tooLarge | tooLarge1000;
// A continuation byte as the later byte may complete any of these.
inline constexpr std::uint8_t cont = tooLong | overlong2 | twoConts;

// clang-format off
// The earlier byte's high nibble: which kind of byte it is.
inline constexpr std::uint8_t kByte1High[16] = {
    tooLong,   // 0_: ASCII
    tooLong,   // 1_
    tooLong,   // 2_
    tooLong,   // 3_
    tooLong,   // 4_
    tooLong,   // 5_
    tooLong,   // 6_
    tooLong,   // 7_
    twoConts,  // 8_: a continuation
    twoConts,  // 9_
    twoConts,  // A_
    twoConts,  // B_
    tooShort | overlong2,                             // C_: two-byte lead, C0 and C1 overlong
    tooShort,                                         // D_: two-byte lead
    tooShort | overlong3 | surrogate,                 // E_: three-byte lead, E0 and ED special
    tooShort | tooLarge | tooLarge1000 | overlong4,   // F_: four-byte lead, F0 and F4.. special
};

// The earlier byte's low nibble: which lead it is, where that matters.
inline constexpr std::uint8_t kByte1Low[16] = {
    carry | overlong3 | overlong2 | overlong4,  // _0: C0, E0, F0
    carry | overlong2,                          // _1: C1
    carry,                                      // _2
    carry,                                      // _3
    carry | tooLarge,                           // _4: F4
    large,                                      // _5: F5 and up are too large
    large,                                      // _6
    large,                                      // _7
    large,                                      // _8
    large,                                      // _9
    large,                                      // _A
    large,                                      // _B
    large,                                      // _C
    large | surrogate,                          // _D: ED
    large,                                      // _E
    large,                                      // _F
};

// The later byte's high nibble: a continuation, and which range of them.
inline constexpr std::uint8_t kByte2High[16] = {
    tooShort,  // 0_: ASCII after a lead
    tooShort,  // 1_
    tooShort,  // 2_
    tooShort,  // 3_
    tooShort,  // 4_
    tooShort,  // 5_
    tooShort,  // 6_
    tooShort,  // 7_
    cont | overlong3 | tooLarge1000 | overlong4,  // 8_: 80..8F
    cont | overlong3 | tooLarge,                  // 9_: 90..9F
    cont | surrogate | tooLarge,                  // A_: A0..AF
    cont | surrogate | tooLarge,                  // B_: B0..BF
    tooShort,  // C_: a lead after a lead
    tooShort,  // D_
    tooShort,  // E_
    tooShort,  // F_
};
// clang-format on

// Two bytes back, E0 and up leave the 0x80 bit set after subtracting this
// with saturation: the byte must be a continuation. Three bytes back, F0
// and up after subtracting the other.
inline constexpr std::uint8_t kThreeByteLeadBias = 0x60;
inline constexpr std::uint8_t kFourByteLeadBias = 0x70;

}  // namespace vdi::utf::validation
