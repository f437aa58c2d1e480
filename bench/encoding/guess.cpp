// SPDX-License-Identifier: MIT
// Prints, for each file named, the encoding the problem-file loader reads it in: one line of
// "FILE<TAB>sjis|utf8|euc|none", and "<TAB>both" after it where another reading stays plausible.
// With -v first, the weight of each reading (Shift-JIS, UTF-8, EUC-JP) of the file's text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/problem_lines.h"

int main(int argc, char** argv) {
    using tvk::engine::TextEncoding;
    bool scores = argc > 1 && std::string(argv[1]) == "-v";  // each reading's weight too
    for (int i = scores ? 2 : 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        tvk::engine::EncodingGuess found;
        tvk::engine::LoadFault fault;
        tvk::engine::decodeProblemText(bytes, text, found, fault);
        const char* name = found.encoding == TextEncoding::ShiftJis ? "sjis"
                           : found.encoding == TextEncoding::Utf8   ? "utf8"
                           : found.encoding == TextEncoding::EucJp  ? "euc"
                                                                    : "none";
        std::printf("%s\t%s%s", argv[i], name, found.alternative != TextEncoding::None ? "\tboth" : "");
        if (scores)
            for (auto e : {TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::EucJp})
                std::printf("\t%.3f", tvk::engine::readingScore(bytes, e));
        std::printf("\n");
    }
}
