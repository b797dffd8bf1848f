/*
 * Turns INI text into a flat list of entries in file order, repeated keys included, each with the
 * section last opened above it. Entries are views, not copies, so the text must outlive them.
 */
#include "formats/ini_lines.h"

#include <string>

#include "formats/text_lines.h"

namespace formats {

bool ReadIni(std::string_view content, InlineComments comments, std::vector<IniEntry>& entries, ReadError& error) {
  std::string_view section;
  for (const TextLine& line : SplitLines(content)) {
    const std::string_view text =
        comments == InlineComments::Allowed ? WithoutComment(line.text, '#') : Trim(line.text);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    if (text[0] == '[') {
      // A lone "[" fails here too, which keeps size() - 2 from wrapping below.
      if (text.back() != ']') return Fail(error, line.number, "a section needs a closing \"]\"");
      section = Trim(text.substr(1, text.size() - 2));
      continue;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return Fail(error, line.number, "\"key=value\" wanted, not " + Quote(text));
    // Only the first "=" splits: "a=b=c" gives the value "b=c".
    entries.push_back({line.number, section, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))});
  }
  return true;
}

}  // namespace formats
