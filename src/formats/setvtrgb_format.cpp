// The Linux console's setvtrgb file: three lines of 16 decimals (all reds,
// all greens, all blues), or sixteen lines of #rrggbb.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// A "#" can start a comment or a colour. Such a line is kept only when it has seven characters and
// parses as a colour, so "#ff0000" stays and "# all reds" goes. The lines keep their numbers from
// the file for messages, and their text points into content, which must outlive them.
std::vector<TextLine> ContentLines(std::string_view content) {
  std::vector<TextLine> lines;
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text = Trim(line.text);
    if (!text.empty() && text[0] != '#')
      lines.push_back({line.number, text});
    else if (text.size() == 7 && ParseHashColor(text, ShortHex::Css))
      lines.push_back({line.number, text});
  }
  return lines;
}

// Values are added to what the vector holds and the count is checked at the end, so callers pass
// an empty one.
bool ParseDecimals(const TextLine& line, std::vector<unsigned>& values, ReadError& error) {
  std::string_view rest = line.text;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = Trim(rest.substr(0, comma));
    const auto v = ParseByte(item);
    if (!v) return Fail(error, line.number, Quote(item) + " is not a value 0-255");
    values.push_back(*v);
    // No comma means that this was the last item. A comma at the end of the line therefore leads
    // to one more round with an empty item.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (values.size() != 16)
    return Fail(error, line.number, "16 values wanted, " + std::to_string(values.size()) + " found");
  return true;
}

int Recognise(std::string_view content) {
  // Three or sixteen short lines of digits, commas and hex.
  if (content.size() > 4096 || content.find_first_not_of("0123456789abcdefABCDEF#, \t\r\n") != std::string_view::npos)
    return 0;
  const std::vector<TextLine> lines = ContentLines(content);
  if (lines.size() == 3) {
    for (const TextLine& line : lines) {
      std::vector<unsigned> values;
      ReadError ignored;
      // The parse is used as a plain yes or no here, so its message is dropped.
      if (!ParseDecimals(line, values, ignored)) return 0;
    }
    return 2;
  }
  if (lines.size() == 16) {
    for (const TextLine& line : lines)
      if (line.text.size() != 7 || !ParseHashColor(line.text, ShortHex::Css)) return 0;
    return 2;
  }
  return 0;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  const std::vector<TextLine> lines = ContentLines(content);
  // The line count and the first line together choose the form. Sixteen lines that start with a
  // decimal one go on to the count check below and are refused there.
  if (lines.size() == 16 && StartsWith(lines[0].text, "#")) {
    for (int n = 0; n < 16; ++n) {
      const TextLine& line = lines[static_cast<std::size_t>(n)];
      // The length is tested first because only the six-digit form is wanted, not a short one such
      // as #f00.
      const auto rgb = line.text.size() == 7 ? ParseHashColor(line.text, ShortHex::Css) : std::nullopt;
      if (!rgb) return Fail(error, line.number, Quote(line.text) + " is not a colour #rrggbb");
      theme.colors[static_cast<std::size_t>(n)] = *rgb;
    }
    return true;
  }
  if (lines.size() != 3)
    return Fail(error, lines.empty() ? 0 : lines.back().number,
                "three lines of 16 values (red, green, blue) wanted, " + std::to_string(lines.size()) + " found");
  std::vector<unsigned> channel[3];
  // The order of the lines is all that says which channel is which: red, green, blue.
  for (int c = 0; c < 3; ++c)
    if (!ParseDecimals(lines[static_cast<std::size_t>(c)], channel[c], error)) return false;
  // ParseDecimals has made sure of 16 values in each list, so n stays within all three. Position n
  // across the lists makes colour n.
  for (std::size_t n = 0; n < 16; ++n)
    theme.colors[n] = color::FromChannels(channel[0][n], channel[1][n], channel[2][n], 8);
  return true;
}

// Writes the three-line form whichever form was read. All sixteen colours must be set, as each is
// dereferenced without a test.
std::string Write(const color::Theme& theme) {
  std::string out;
  for (int c = 0; c < 3; ++c) {
    for (std::size_t n = 0; n < 16; ++n) {
      const color::Rgb& rgb = *theme.colors[n];
      if (n > 0) out += ',';
      out += std::to_string(color::ToEight(c == 0 ? rgb.red : c == 1 ? rgb.green : rgb.blue));
    }
    out += '\n';
  }
  return out;
}

}  // namespace

const Format kSetvtrgbFormat = {
    .name = "setvtrgb",
    .summary = "the Linux console's setvtrgb file",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
};

}  // namespace formats
