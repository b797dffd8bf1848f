/*
 * Keeps one table of format objects and routes lookup by name, guessing, reading and writing
 * through it. The formats supply only function pointers and a description of what their files
 * hold; ReadTheme and WriteTheme put the shared checks around those calls. Reading tests the
 * encoding first and the completeness of the result afterwards, while writing fills the gaps in a
 * copy of the theme before the format sees it.
 */
#include "formats/format_table.h"

#include <array>

#include "formats/all_formats.h"
#include "formats/text_lines.h"
#include "formats/theme_completion.h"

namespace formats {

namespace {

// The size has to match the list: with one pointer too few the last element would be null, and the
// loops below dereference each element. DetectFormats returns equally good formats in this order.
constexpr std::array<const Format*, 17> kFormats = {
    &kPalFormat,  &kSetvtrgbFormat, &kLinuxBootFormat,       &kXresourcesFormat, &kKittyFormat,   &kAlacrittyFormat,
    &kFootFormat, &kWeztermFormat,  &kWindowsTerminalFormat, &kIterm2Format,     &kKonsoleFormat, &kTilixFormat,
    &kGoghFormat, &kGplFormat,      &kBase16Format,          &kBase24Format,     &kShFormat};

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (ending.empty() || text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(tail[i]) != lower(ending[i])) return false;
  }
  return true;
}

// Tries the blank-separated endings one by one, ignoring ASCII case, so "A.ITERMCOLORS" matches
// ".itermcolors". For the last ending blank is npos, and substr then takes all that is left.
bool NameSuggests(const Format& format, std::string_view fileName) {
  std::string_view hints = format.fileNameHints;
  while (!hints.empty()) {
    const std::size_t blank = hints.find(' ');
    if (EndsWithNoCase(fileName, hints.substr(0, blank))) return true;
    if (blank == std::string_view::npos) break;
    hints.remove_prefix(blank + 1);
  }
  return false;
}

}  // namespace

std::span<const Format* const> AllFormats() { return kFormats; }

const Format* FindFormat(std::string_view name) {
  for (const Format* f : kFormats)
    if (f->name == name) return f;
  return nullptr;
}

std::vector<const Format*> DetectFormats(std::string_view content, std::string_view fileName) {
  std::vector<const Format*> best;
  int bestScore = 0;
  for (const Format* f : kFormats) {
    if (!f->read || !f->recognise) continue;
    const int fits = f->recognise(content);
    // Without this, a format with a matching file name but foreign content would still score 1.
    if (fits == 0) continue;
    // Content first; the name only breaks a tie.
    const int score = fits * 2 + (NameSuggests(*f, fileName) ? 1 : 0);
    // A sure match without a name hint scores 4 and a possible one with a hint 3, so the name
    // cannot outweigh content. A new best empties the list and then joins it on the next line.
    if (score > bestScore) best.clear(), bestScore = score;
    if (score == bestScore) best.push_back(f);
  }
  return best;
}

bool ReadTheme(const Format& format, std::string_view content, const ReadOptions& options, color::Theme& theme,
               ReadError& error) {
  if (!format.read) return Fail(error, 0, "the format " + std::string(format.name) + " cannot be read");
  const bool binaryPlist = format.readsBinaryPlist && StartsWith(content, "bplist");
  if (!format.binary && !binaryPlist) {
    std::size_t bad = 0;
    if (!IsUtf8(content, &bad)) return Fail(error, LineAt(content, bad), "not UTF-8 text");
  }
  // A fresh theme gives the reader the empty start it expects and leaves the caller's theme alone
  // when a later check fails.
  color::Theme read;
  if (!format.read(content, options, read, error)) return false;
  if (!format.holds.someColors && !CheckAllColors(read, error)) return false;
  // Compares with a default theme and leaves the name out, so a file that holds nothing but a name
  // is refused too.
  if (read.colors == color::Theme().colors && read.specials == color::Theme().specials)
    return Fail(error, 0, "no colour is set in it");
  theme = std::move(read);
  return true;
}

WriteResult WriteTheme(const Format& format, const color::Theme& theme) {
  WriteResult result;
  if (!format.write) {
    result.missing = "a format that can be written";
    return result;
  }
  // The additions go into a copy, and bytes stays empty when CompleteTheme returns false.
  color::Theme complete = theme;
  if (CompleteTheme(format.holds, complete, result)) result.bytes = format.write(complete);
  return result;
}

}  // namespace formats
