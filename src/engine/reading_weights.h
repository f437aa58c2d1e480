#pragma once
// How common a kanji is in Japanese text, and a half-width katakana after another in katakana
// words: costs in whole nats, the negative log of the probability, counted over real text.
// They weigh the two readings of bytes that are both: kanji in EUC-JP and half-width katakana
// in Shift-JIS.

namespace tvk::engine {

// A kanji of JIS X 0208; those of level 2 cost the most.
int kanjiCost(char32_t kanji, bool levelTwo);

// The second of two half-width katakana (U+FF61 to U+FF9F) after the first, in a katakana
// word or in Japanese written in katakana; 0 for either stands for the edge of the word.
enum class HalfKanaText { Loanword, Sentence };
int halfKanaCost(char32_t before, char32_t after, HalfKanaText text);

}  // namespace tvk::engine
