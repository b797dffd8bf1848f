// The kernel's boot parameters for the console's colours:
// vt.default_red=... vt.default_grn=... vt.default_blu=..., 16 decimals each.
#include <string>
#include <vector>

#include "formats/all_formats.h"
#include "formats/color_values.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

// The order red, green, blue is also the index c into channel in Read and the choice of component
// in Write, so the three must change together.
constexpr std::string_view kKeys[3] = {"vt.default_red=", "vt.default_grn=", "vt.default_blu="};

// Where a parameter starts: at the beginning or after a blank. Of a
// parameter given twice, the last, as the kernel takes it.
std::size_t FindParameter(std::string_view content, std::string_view key) {
  // The loop runs on after a hit so that a later one replaces it. The test of the character before
  // it refuses a key that is merely the tail of a longer word, such as "xvt.default_red=".
  std::size_t found = std::string_view::npos;
  for (std::size_t at = content.find(key); at != std::string_view::npos; at = content.find(key, at + 1))
    if (at == 0 || content[at - 1] == ' ' || content[at - 1] == '\t' || content[at - 1] == '\n') found = at;
  return found;
}

// All three parameters give 2, one or two of them 1, so a partial set is still recognised and Read
// can then name the missing one.
int Recognise(std::string_view content) {
  int found = 0;
  for (std::string_view key : kKeys)
    if (FindParameter(content, key) != std::string_view::npos) ++found;
  return found == 3 ? 2 : found > 0 ? 1 : 0;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  std::vector<unsigned> channel[3];
  for (int c = 0; c < 3; ++c) {
    const std::size_t at = FindParameter(content, kKeys[c]);
    // The key without its "=", for messages.
    const std::string key(kKeys[c].substr(0, kKeys[c].size() - 1));
    if (at == std::string_view::npos) return Fail(error, 0, key + " is missing");
    const int line = LineAt(content, at);
    std::string_view rest = content.substr(at + kKeys[c].size());
    // The value ends at the first blank or line break. At the end of the content find_first_of
    // gives npos, and substr then keeps the whole rest.
    rest = rest.substr(0, rest.find_first_of(" \t\r\n"));
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string_view item = rest.substr(0, comma);
      const auto v = ParseByte(item);
      if (!v) return Fail(error, line, key + ": " + Quote(item) + " is not a value 0-255");
      channel[c].push_back(*v);
      // The item without a comma behind it is the last, and it is stored before the loop ends.
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    // The loop that builds the colours indexes 0 to 15 in each list, so any other count has to
    // stop here.
    if (channel[c].size() != 16)
      return Fail(error, line, key + ": 16 values wanted, " + std::to_string(channel[c].size()) + " found");
  }
  // The file holds one list per channel, the theme one colour per index: the values at position n
  // of the three lists make colour n.
  for (std::size_t n = 0; n < 16; ++n)
    theme.colors[n] = color::FromChannels(channel[0][n], channel[1][n], channel[2][n], 8);
  return true;
}

std::string Write(const color::Theme& theme) {
  std::string out;
  for (int c = 0; c < 3; ++c) {
    // The blank between the parameters is what lets FindParameter see the second and third when
    // the line is read again.
    if (c > 0) out += ' ';
    out += kKeys[c];
    for (std::size_t n = 0; n < 16; ++n) {
      // Dereferenced without a test, so all sixteen colours must be set before Write is called.
      const color::Rgb& rgb = *theme.colors[n];
      if (n > 0) out += ',';
      out += std::to_string(color::ToEight(c == 0 ? rgb.red : c == 1 ? rgb.green : rgb.blue));
    }
  }
  return out + '\n';
}

}  // namespace

const Format kLinuxBootFormat = {
    .name = "linux-boot",
    .summary = "the kernel's vt.default_red/grn/blu parameters",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
};

}  // namespace formats
