// Konsole's .colorscheme: [Color0] ... [Color7] and [Color0Intense] ...,
// [Foreground] and [Background], each with Color=r,g,b, and the scheme's
// name in [General] Description=.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/ini_lines.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

using color::Special;

// [ColorN] is ANSI N, [ColorNIntense] 8 + N; -1 for other sections.
int ColorNumber(std::string_view section) {
  // "Color" alone is five characters, so the size check is what makes section[5] a valid index.
  if (!StartsWith(section, "Color") || section.size() < 6) return -1;
  const char digit = section[5];
  if (digit < '0' || digit > '7') return -1;
  // Behind the digit stands nothing or exactly "Intense": "Color3" gives 3, "Color3Intense" 11,
  // and "Color3Faint" or "Color10" gives -1.
  const std::string_view rest = section.substr(6);
  if (rest.empty()) return digit - '0';
  if (rest == "Intense") return 8 + (digit - '0');
  return -1;
}

// Just the plain names match. The [BackgroundIntense] and [ForegroundIntense] that Write adds are
// passed over on reading, which loses nothing there, since they repeat the plain colours.
std::optional<Special> SpecialOf(std::string_view section) {
  if (section == "Foreground") return Special::Foreground;
  if (section == "Background") return Special::Background;
  return std::nullopt;
}

// Takes exactly three numbers, with blanks allowed around each, and gives nothing at the first one
// that does not parse.
std::optional<color::Rgb> ParseComponents(std::string_view text) {
  unsigned channel[3];
  for (int c = 0; c < 3; ++c) {
    const std::size_t comma = text.find(',');
    // The first two rounds need a comma and the third must not have one: "1,2" fails at c = 1 and
    // "1,2,3,4" at c = 2.
    if ((c < 2) == (comma == std::string_view::npos)) return std::nullopt;
    const auto v = ParseByte(Trim(text.substr(0, comma)));
    if (!v) return std::nullopt;
    channel[c] = *v;
    if (c < 2) text.remove_prefix(comma + 1);
  }
  return color::FromChannels(channel[0], channel[1], channel[2], 8);
}

// KDE's configuration files escape a backslash, and a blank at either end
// of a value, with a backslash.
std::string Unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash that ends the value has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    // The escaped character is consumed here together with its backslash, so in two backslashes
    // followed by s the second one cannot start an escape of its own: the result is a backslash
    // and an s.
    const char next = value[++i];
    // A character without a special meaning stands for itself, which also turns a doubled
    // backslash into one.
    out += next == 's' ? ' ' : next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// Write passes the name through OneLine first, so tabs and line breaks have already become blanks
// and need no escape here. Blanks inside stay plain: " a b " becomes "\sa b\s".
std::string Escaped(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\')
      out += "\\\\";
    else if (value[i] == ' ' && (i == 0 || i + 1 == value.size()))
      out += "\\s";
    else
      out += value[i];
  }
  return out;
}

// One section heading of the sixteen is enough, wherever it stands in the content. The closing
// bracket is part of the search so that a longer name such as [Color10] does not count.
int Recognise(std::string_view content) {
  for (char digit = '0'; digit <= '7'; ++digit) {
    const std::string section = std::string("[Color") + digit;
    if (content.find(section + "]") != std::string_view::npos ||
        content.find(section + "Intense]") != std::string_view::npos)
      return 2;
  }
  return 0;
}

// Entries are taken in order, so a repeated colour or description ends with its last value.
// Colours the file lacks are left untouched and are no error.
bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  std::vector<IniEntry> entries;
  if (!ReadIni(content, InlineComments::None, entries, error)) return false;
  for (const IniEntry& e : entries) {
    if (e.section == "General" && e.key == "Description") {
      theme.name = Unescaped(e.value);
      continue;
    }
    const int n = ColorNumber(e.section);
    // The special colours are asked for just when the section is no ColorN, so past the next check
    // either n or special is usable, not both.
    const auto special = n < 0 ? SpecialOf(e.section) : std::nullopt;
    // Unknown sections and other keys of a colour section are skipped without an error.
    if ((n < 0 && !special) || e.key != "Color") continue;
    const auto rgb = ParseComponents(e.value);
    if (!rgb)
      return Fail(
          error, e.line,
          std::string("[").append(e.section).append("] ").append(Quote(e.value)).append(" is not a colour r,g,b"));
    if (special)
      theme[*special] = rgb;
    else
      theme.colors[static_cast<std::size_t>(n)] = rgb;
  }
  return true;
}

std::string Components(const color::Rgb& rgb) {
  return std::to_string(color::ToEight(rgb.red))
      .append(",")
      .append(std::to_string(color::ToEight(rgb.green)))
      .append(",")
      .append(std::to_string(color::ToEight(rgb.blue)));
}

std::string Write(const color::Theme& theme) {
  std::string out;
  // An unset colour writes no section at all, so an incomplete theme gives a shorter file, which
  // Read accepts.
  auto section = [&](const std::string& name, const std::optional<color::Rgb>& rgb) {
    if (rgb) out.append("[").append(name).append("]\nColor=").append(Components(*rgb)).append("\n\n");
  };
  // Konsole's own order: alphabetical, the intense form beside each.
  section("Background", theme[Special::Background]);
  section("BackgroundIntense", theme[Special::Background]);
  for (int n = 0; n < 8; ++n) {
    const std::string name = std::string("Color").append(std::to_string(n));
    section(name, theme.colors[static_cast<std::size_t>(n)]);
    section(name + "Intense", theme.colors[static_cast<std::size_t>(8 + n)]);
  }
  section("Foreground", theme[Special::Foreground]);
  section("ForegroundIntense", theme[Special::Foreground]);
  out += "[General]\n";
  // OneLine has to come before Escaped: a line break at the end of the name first becomes a blank
  // and is then written as \s.
  if (!theme.name.empty()) out += "Description=" + Escaped(OneLine(theme.name)) + "\n";
  out += "Opacity=1\n";
  return out;
}

}  // namespace

const Format kKonsoleFormat = {
    .name = "konsole",
    .summary = "Konsole .colorscheme",
    .fileNameHints = ".colorscheme",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = Bit(Special::Foreground) | Bit(Special::Background),
              .name = NamePlace::Optional,
              .someColors = true},
};

}  // namespace formats
