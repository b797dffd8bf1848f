/*
 * Builds the text that --check and --fix show: the contrast table, the confused pairs and the line
 * for a changed colour. Nothing is printed here; the builders return strings and share the small
 * formatters for minimums and slot names, so that a value reads the same in each. Ratios and
 * distances that stand beside a limit are rounded down, so a line does not contradict its own
 * verdict.
 */
#include "startup/readability_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/color_values.h"
#include "terminal/visible_text.h"

namespace {

// Indexed by colour number in ANSI order, 0 to 7 and then the bright ones: 1 is red and 4 is blue.
constexpr const char* kSlotNames[16] = {"black",        "red",           "green",       "yellow",         "blue",
                                        "magenta",      "cyan",          "white",       "bright black",   "bright red",
                                        "bright green", "bright yellow", "bright blue", "bright magenta", "bright cyan",
                                        "bright white"};

// A theme's name on a line of its own, cut to fit 79 columns.
std::string NameLine(const std::string& name) {
  // 76 characters and the three dots make 79: a name of 76 is shown whole, one of 77 loses its
  // last.
  constexpr size_t kMostCharacters = 76;
  const std::string shown = term::VisibleText(name);
  // Counted in characters, not bytes: a UTF-8 sequence is never cut.
  size_t characters = 0, at = 0;
  for (; at < shown.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a character. Passing over them leaves at on the first
    // byte of the next one, where the name can be cut.
    if ((static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) continue;
    if (characters == kMostCharacters) break;
    ++characters;
  }
  return shown.substr(0, at) + (at < shown.size() ? "..." : "") + "\n";
}

// The values go through C varargs, so strings must be passed as c_str(). Text beyond 127 bytes is
// cut off.
std::string Printed(const char* format, auto... values) {
  char line[128];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// Rounded down to a tenth, as the ratios are to hundredths: a distance just
// below the threshold never shows as reaching it.
double Tenths(double distance) { return std::floor(distance * 10) / 10; }

}  // namespace

std::string RatioText(double ratio) {
  // The product of a ratio at or above a minimum of two decimals is at or
  // above the minimum's hundredfold: rounding down never crosses it.
  return Printed("%.2f", std::floor(ratio * 100) / 100);
}

std::string MinimumText(double minimum) {
  char text[32];
  // Without a format to_chars gives the shortest text, 4.5 and not 4.500000. It writes no
  // terminating null, so the string is made from both ends.
  const auto end = std::to_chars(text, text + sizeof text, minimum).ptr;
  return std::string(text, end);
}

std::string SlotName(int slot) {
  // The foreground lies outside the sixteen names, so it is answered before the table is indexed;
  // other slots must be 0 to 15.
  if (slot == readability::kForegroundSlot) return "foreground";
  return kSlotNames[static_cast<size_t>(slot)];
}

const char* DeficiencyName(readability::Deficiency deficiency) {
  switch (deficiency) {
    case readability::Deficiency::Protan: return "protan";
    case readability::Deficiency::Deutan: return "deutan";
    case readability::Deficiency::Tritan: return "tritan";
    case readability::Deficiency::Achromat: return "achromat";
  }
  return "";
}

std::string ContrastTable(const color::Theme& theme, const ReadableTheme& readable,
                          const readability::ContrastCheck& check, double minimum, const char* absent) {
  const std::string least = MinimumText(minimum) + ":1";
  const std::string ground = formats::HashHex(readability::Ground(readable.colors));
  std::string text = theme.name.empty() ? "" : NameLine(theme.name);
  text += readable.onBackground ? "Contrast on the background " + ground + ".\n"
                                : "Contrast on colour 0, " + ground + ", as there is no background.\n";
  text += "    colour           value      ratio\n";
  int checked = 0, below = 0;
  for (const readability::ContrastLine& line : check.lines) {
    const size_t slot = static_cast<size_t>(line.slot);
    const std::string number = line.slot == readability::kForegroundSlot ? "" : std::to_string(line.slot);
    // Skipped before the counting: a left-out colour is listed but appears in neither number of
    // the last line.
    if (!readable.present[slot]) {
      text += Printed("%3s %-16s (%s)\n", number.c_str(), SlotName(line.slot).c_str(), absent);
      continue;
    }
    ++checked;
    // Adds 1 for a failing line. With 16 checked and 3 failing, the last line reads 3 of 16 are
    // below 4.5:1.
    below += !line.passes;
    const std::string value = formats::HashHex(readability::InSlot(readable.colors, line.slot));
    text += Printed("%3s %-16s %s  %6s%s\n", number.c_str(), SlotName(line.slot).c_str(), value.c_str(),
                    RatioText(line.ratio).c_str(), line.passes ? "" : ("  below " + least).c_str());
  }
  if (below == 0)
    text += (checked == 1 ? std::string("It reaches ") : "All " + std::to_string(checked) + " reach ") + least + ".\n";
  else
    text += std::to_string(below) + " of " + std::to_string(checked) + (below == 1 ? " is" : " are") + " below " +
            least + ".\n";
  return text;
}

std::string ConfusionText(readability::Deficiency deficiency, const std::vector<readability::ConfusedPair>& pairs) {
  const std::string viewer = std::string("A ") + DeficiencyName(deficiency) + " viewer";
  if (pairs.empty()) return viewer + " tells every pair of colours 1-6 and 9-14 apart.\n";
  std::string text = Printed("%s cannot tell %zu pair%s apart (CIEDE2000 below %s):\n", viewer.c_str(), pairs.size(),
                             pairs.size() == 1 ? "" : "s", MinimumText(readability::kConfusionThreshold).c_str());
  // The format alone would round 9.97 up to 10.0; Tenths makes it 9.9 first.
  for (const readability::ConfusedPair& pair : pairs)
    text +=
        Printed("  %2d %-14s and %2d %-14s %5.1f (with normal vision %.1f)\n", pair.first, SlotName(pair.first).c_str(),
                pair.second, SlotName(pair.second).c_str(), Tenths(pair.seen), Tenths(pair.normal));
  return text;
}

std::string ChangeText(const readability::ColorChange& change, double minimum) {
  const std::string which = change.slot == readability::kForegroundSlot
                                ? std::string("foreground")
                                : "colour " + std::to_string(change.slot) + " (" + SlotName(change.slot) + ")";
  // The distance is rounded to the nearest tenth here, as it is not held against a threshold.
  std::string text = which + " " + formats::HashHex(change.before) + " -> " + formats::HashHex(change.after) +
                     Printed(", CIEDE2000 %.1f", change.distance);
  if (!change.reachesMinimum) text += "; no lightness reaches " + MinimumText(minimum) + ":1 on this background";
  return text;
}
