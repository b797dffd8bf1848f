// What xrdb's C preprocessor makes of a resource file, as far as theme
// files use it: comments /* */ removed, continued lines joined, object-like
// #define and #undef, and #ifdef, #ifndef, #else and #endif decided on
// those (and on COLOR, which xrdb defines on every colour display). Names
// defined are replaced wherever they stand as a word, as cpp replaces
// them. #include, #if, #elif and function-like macros are refused with a
// message: they need the real preprocessor. Other directives are skipped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "formats/format.h"

namespace formats {

struct PreprocessedLine {
  int number = 0;  // of the line it starts on, 1-based
  std::string text;
};

// A line grown past this by macros is refused.
constexpr std::size_t kMaxExpandedLine = 1 << 16;
// So are macros expanded inside one another deeper than this (a chain of
// them costs its length at each use), and a file whose expansions make
// more than this many words and characters in all (a long macro makes its
// length at each use). A theme uses a few dozen, one or two deep.
constexpr std::size_t kMaxMacroNesting = 64;
constexpr std::size_t kMaxExpansionWork = 1 << 20;

[[nodiscard]] bool PreprocessXResources(std::string_view content, std::vector<PreprocessedLine>& lines,
                                        ReadError& error);

}  // namespace formats
