#pragma once
// The tables of the double-byte codesets, generated from glibc's iconv by
// scripts/gen-text-tables.
#include <cstdint>
#include <span>

namespace tvk::text {

// Codes first .. first + count - 1 (a sequence's bytes read as one big-endian number) decode
// to base + i when linear, else to points[base + i], where 0 means no character.
struct CodeRun {
    std::uint32_t first;
    std::uint16_t count;
    bool linear;
    std::uint32_t base;
};

struct CodeException {
    std::uint16_t point;
    std::uint16_t code;  // as in ByteTable::encodedCodes
};

struct ByteTable {
    const std::uint8_t (&leadLength)[256];  // a character's length by its first byte; 0: none
    std::span<const CodeRun> runs;  // sorted by code
    std::span<const std::uint16_t> points;
    // The encoder: a bit for each code point of the basic plane that has a code, how many of
    // them lie below each word, and their codes in code point order (a code's bytes as one
    // big-endian number; 0x100..0x7FFF, which no code of ours is, stands for 0x8F, then the
    // first byte less 0x80, then the second).
    const std::uint64_t (&encodedBits)[1024];
    const std::uint16_t (&encodedBefore)[1024];
    std::span<const std::uint16_t> encodedCodes;
    // Where encodedCodes is empty, they are the decoder's read back: each point's first code,
    // short of these.
    std::span<const CodeException> encodedExceptions;
    const std::uint32_t (&threeByteSecond)[8];  // second bytes that leave a three-byte start incomplete
};

extern const ByteTable cp932Table;
extern const ByteTable eucJpMsTable;

}  // namespace tvk::text
