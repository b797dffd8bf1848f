// iTerm2's .itermcolors: an XML property list whose "Ansi N Color" entries
// hold Red/Green/Blue Component reals 0..1 and a Color Space. Read in any
// of its colour spaces and converted to sRGB; written as sRGB.
#include <charconv>
#include <string>

#include <pugixml.hpp>

#include "formats/all_formats.h"
#include "formats/color_spaces.h"
#include "formats/text_lines.h"

namespace formats {

namespace {

std::string EntryName(int n) { return "Ansi " + std::to_string(n) + " Color"; }

int Recognise(std::string_view content) {
  return content.find("<plist") != std::string_view::npos && content.find("Ansi 0 Color") != std::string_view::npos ? 2
                                                                                                                    : 0;
}

// The value element after each <key> of a dict, by the key's text.
pugi::xml_node ValueOf(pugi::xml_node dict, std::string_view key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (key == k.text().get()) return k.next_sibling();
  return {};
}

bool ParseReal(pugi::xml_node value, double& out) {
  const std::string_view name = value.name();
  if (name != "real" && name != "integer") return false;
  const std::string text(Trim(value.text().get()));
  if (text.empty()) return false;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), out);
  return fault == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 1;
}

bool ReadColor(pugi::xml_node dict, const std::string& entry, color::Rgb& rgb, ReadError& error) {
  if (std::string_view(dict.name()) != "dict") return Fail(error, 0, Quote(entry) + " is not a colour dictionary");
  const char* const kComponents[3] = {"Red Component", "Green Component", "Blue Component"};
  double channel[3];
  for (int c = 0; c < 3; ++c) {
    const pugi::xml_node value = ValueOf(dict, kComponents[c]);
    if (!value) return Fail(error, 0, entry + ": " + kComponents[c] + " is missing");
    if (!ParseReal(value, channel[c])) return Fail(error, 0, entry + ": " + kComponents[c] + " is not a number 0-1");
  }
  ColorSpace space = ColorSpace::Calibrated;  // what iTerm2 assumes without the key
  if (const pugi::xml_node named = ValueOf(dict, "Color Space")) {
    const std::string_view text = named.text().get();
    if (text == "sRGB")
      space = ColorSpace::Srgb;
    else if (text == "Calibrated")
      space = ColorSpace::Calibrated;
    else if (text == "P3")
      space = ColorSpace::DisplayP3;
    else
      return Fail(error, 0, entry + ": the colour space " + Quote(text) + " is not sRGB, Calibrated or P3");
  }
  rgb = ToSrgb(space, {channel[0], channel[1], channel[2]});
  return true;
}

bool Read(std::string_view content, const ReadOptions&, ThemePalette& palette, ReadError& error) {
  pugi::xml_document document;
  // No DTD is read and no entity but XML's own is expanded.
  const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size(), pugi::parse_default);
  if (!parsed)
    return Fail(error, LineAt(content, static_cast<std::size_t>(parsed.offset)),
                std::string("XML syntax error: ") + parsed.description());
  const pugi::xml_node top = document.child("plist").child("dict");
  if (!top) return Fail(error, 0, "a property list <plist><dict> wanted");
  for (int n = 0; n < 16; ++n) {
    const std::string entry = EntryName(n);
    const pugi::xml_node dict = ValueOf(top, entry);
    if (!dict) return Fail(error, 0, Quote(entry) + " is missing");
    if (!ReadColor(dict, entry, palette[static_cast<std::size_t>(n)], error)) return false;
  }
  return true;
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string Real(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

void AddColor(pugi::xml_node top, const std::string& name, const color::Rgb& rgb) {
  top.append_child("key").text().set(name.c_str());
  pugi::xml_node dict = top.append_child("dict");
  auto add = [&](const char* key, const char* kind, const std::string& value) {
    dict.append_child("key").text().set(key);
    dict.append_child(kind).text().set(value.c_str());
  };
  add("Alpha Component", "real", "1");
  add("Blue Component", "real", Real(rgb.blue));
  add("Color Space", "string", "sRGB");
  add("Green Component", "real", Real(rgb.green));
  add("Red Component", "real", Real(rgb.red));
}

std::string Write(const ThemePalette& palette) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  document.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  document.append_child(pugi::node_comment).set_value(" Kelvaro palette ");
  pugi::xml_node plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  pugi::xml_node top = plist.append_child("dict");
  for (int n = 0; n < 16; ++n) AddColor(top, EntryName(n), palette[static_cast<std::size_t>(n)]);
  AddColor(top, "Background Color", palette[kBackgroundIndex]);
  AddColor(top, "Cursor Color", palette[kCursorIndex]);
  AddColor(top, "Foreground Color", palette[kForegroundIndex]);
  StringWriter out;
  document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.text;
}

}  // namespace

const Format kIterm2Format = {"iterm2",       "iTerm2 .itermcolors (sRGB, Calibrated and P3 read; sRGB written)",
                              ".itermcolors", Recognise,
                              Read,           Write};

}  // namespace formats
