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

struct ByteTable {
    const std::uint8_t (&leadLength)[256];  // a character's length by its first byte; 0: none
    std::span<const CodeRun> runs;  // sorted by code
    std::span<const std::uint16_t> points;
    // The encoder: each character's code (its bytes as one big-endian number), by code point.
    std::span<const std::uint16_t> encodedPoints;  // sorted
    std::span<const std::uint32_t> encodedCodes;
    const std::uint32_t (&threeByteSecond)[8];  // second bytes that leave a three-byte start incomplete
};

extern const ByteTable cp932Table;
extern const ByteTable eucJpMsTable;

}  // namespace tvk::text
