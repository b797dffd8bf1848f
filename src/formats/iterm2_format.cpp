// iTerm2's .itermcolors: a property list, XML or binary, whose "Ansi N
// Color" entries and the default colours' entries hold Red/Green/Blue
// Component reals 0..1 and a Color Space. Read in any of its colour spaces
// and converted to sRGB; written as XML in sRGB.
#include <charconv>
#include <string>

#include <pugixml.hpp>

#include "formats/all_formats.h"
#include "formats/binary_plist.h"
#include "formats/color_spaces.h"
#include "formats/property_list.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

using color::Special;

constexpr SpecialKey kSpecialKeys[] = {
    {Special::Background, "Background Color"},
    {Special::Cursor, "Cursor Color"},
    {Special::CursorText, "Cursor Text Color"},
    {Special::Foreground, "Foreground Color"},
    {Special::SelectionForeground, "Selected Text Color"},
    {Special::SelectionBackground, "Selection Color"},
};

// The number is the ANSI index, 0 to 15 and unpadded, and Read and Write both build their keys
// here.
std::string EntryName(int n) { return "Ansi " + std::to_string(n) + " Color"; }

// One search serves both kinds of file, because a binary property list stores ASCII strings as
// plain bytes. The entry name is needed as well, since many unrelated files are property lists.
int Recognise(std::string_view content) {
  const bool list = content.find("<plist") != std::string_view::npos || StartsWith(content, "bplist00");
  return list && content.find("Ansi 0 Color") != std::string_view::npos ? 2 : 0;
}

// Collects the three components, then works out the colour space, and sets rgb only once both are
// known to be good. An alpha component is not looked at.
bool ReadColor(const PlistValue& dict, const std::string& entry, color::Rgb& rgb, ReadError& error) {
  if (dict.kind != PlistValue::Kind::Dict) return Fail(error, 0, Quote(entry) + " is not a colour dictionary");
  const char* const kComponents[3] = {"Red Component", "Green Component", "Blue Component"};
  double channel[3];
  for (int c = 0; c < 3; ++c) {
    const PlistValue* value = dict.Find(kComponents[c]);
    if (!value) return Fail(error, 0, entry + ": " + kComponents[c] + " is missing");
    const bool number = value->kind == PlistValue::Kind::Real || value->kind == PlistValue::Kind::Integer;
    // Integers are let through because a component of exactly 0 or 1 may be stored as one. The
    // range test is written as a negated "inside", so a NaN, for which each comparison is false,
    // is refused as well.
    if (!number || !(value->number >= 0 && value->number <= 1))
      return Fail(error, 0, entry + ": " + kComponents[c] + " is not a number 0-1");
    channel[c] = value->number;
  }
  ColorSpace space = ColorSpace::Calibrated;  // what iTerm2 assumes without the key
  // A missing key keeps the default, but one with an unknown name or of another type is an error:
  // guessing would shift the colours unnoticed.
  if (const PlistValue* named = dict.Find("Color Space")) {
    const std::string_view text = named->text;
    if (named->kind == PlistValue::Kind::String && text == "sRGB")
      space = ColorSpace::Srgb;
    else if (named->kind == PlistValue::Kind::String && text == "Calibrated")
      space = ColorSpace::Calibrated;
    else if (named->kind == PlistValue::Kind::String && text == "P3")
      space = ColorSpace::DisplayP3;
    else
      return Fail(error, 0, entry + ": the colour space " + Quote(text) + " is not sRGB, Calibrated or P3");
  }
  rgb = ToSrgb(space, {channel[0], channel[1], channel[2]});
  return true;
}

bool Read(std::string_view content, const ReadOptions&, color::Theme& theme, ReadError& error) {
  PlistValue top;
  // The same prefix makes ReadTheme skip its UTF-8 check, so the two tests have to agree;
  // otherwise binary content would be refused before it got here.
  if (!(StartsWith(content, "bplist") ? ReadBinaryPlist(content, top, error) : ReadXmlPlist(content, top, error)))
    return false;
  if (top.kind != PlistValue::Kind::Dict) return Fail(error, 0, "a property list <plist><dict> wanted");
  for (int n = 0; n < 16; ++n) {
    const std::string entry = EntryName(n);
    const PlistValue* dict = top.Find(entry);
    // All sixteen entries are required, unlike the default colours further down, which may each be
    // absent.
    if (!dict) return Fail(error, 0, Quote(entry) + " is missing");
    color::Rgb rgb;
    if (!ReadColor(*dict, entry, rgb, error)) return false;
    theme.colors[static_cast<std::size_t>(n)] = rgb;
  }
  for (const SpecialKey& k : kSpecialKeys) {
    const PlistValue* dict = top.Find(k.key);
    // An absent entry leaves the special unset, so a theme never gains a colour its file did not
    // state.
    if (!dict) continue;
    color::Rgb rgb;
    if (!ReadColor(*dict, k.key, rgb, error)) return false;
    theme[k.special] = rgb;
  }
  return true;
}

// Collects what pugixml saves. The library may hand over the document in several pieces, so each
// call appends.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Gives the shortest text that reads back as the same double, with a point for the decimals in any
// locale. to_chars writes no terminating zero, so the string is cut at the returned end; 32
// characters are enough for any double in this form.
std::string Real(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// A property list dictionary is a flat row of elements, each key followed by its value, so the key
// must be appended directly before its dict.
void AddColor(pugi::xml_node top, const std::string& name, const color::Rgb& rgb) {
  top.append_child("key").text().set(name.c_str());
  pugi::xml_node dict = top.append_child("dict");
  // Appends one key and its value; kind is the element name that gives the value its type, "real"
  // or "string".
  auto add = [&](const char* key, const char* kind, const std::string& value) {
    dict.append_child("key").text().set(key);
    dict.append_child(kind).text().set(value.c_str());
  };
  add("Alpha Component", "real", "1");
  // The components go out unconverted, which is right only together with the "sRGB" entry written
  // next: without that key, ReadColor would take them as Calibrated.
  add("Blue Component", "real", Real(rgb.blue));
  add("Color Space", "string", "sRGB");
  add("Green Component", "real", Real(rgb.green));
  add("Red Component", "real", Real(rgb.red));
}

std::string Write(const color::Theme& theme) {
  pugi::xml_document document;
  // Nodes are saved in the order they are appended, and the XML declaration has to be first.
  // Because the document has its own, pugixml does not add a default one.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  document.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  document.append_child(pugi::node_comment).set_value(" Kelvaro palette ");
  pugi::xml_node plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  pugi::xml_node top = plist.append_child("dict");
  // Each of the sixteen is dereferenced untested; someColors is false for this format, so
  // WriteTheme must have seen to them.
  for (int n = 0; n < 16; ++n) AddColor(top, EntryName(n), *theme.colors[static_cast<std::size_t>(n)]);
  // The keys in the order iTerm2 writes them, sorted.
  for (const SpecialKey& k : kSpecialKeys)
    if (const auto& rgb = theme[k.special]) AddColor(top, k.key, *rgb);
  StringWriter out;
  // The encoding is given explicitly so that the bytes agree with the one named in the
  // declaration.
  document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.text;
}

}  // namespace

// No special is required, so a theme of just the sixteen colours can be written. The name place
// stays None, and a theme's name is neither read nor written.
const Format kIterm2Format = {
    .name = "iterm2",
    .summary = "iTerm2 .itermcolors (XML or binary plist)",
    .fileNameHints = ".itermcolors",
    .recognise = Recognise,
    .read = Read,
    .write = Write,
    .holds = {.specials = kAllSpecials},
    .readsBinaryPlist = true,
};

}  // namespace formats
