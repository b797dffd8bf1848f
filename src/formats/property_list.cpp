#include "formats/property_list.h"

#include <algorithm>
#include <charconv>

#include <pugixml.hpp>

#include "formats/text_lines.h"

namespace formats {

// The pointer leads into this value's own items, so it is good only as long as they are neither
// changed nor destroyed.
const PlistValue* PlistValue::Find(std::string_view key) const {
  if (kind != Kind::Dict) return nullptr;
  const PlistValue* found = nullptr;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) found = &items[i];
  return found;
}

namespace {

// from_chars says "out of range" both for a value too large for a double
// and for one too small, which underflows to a valid 0. Which it is: where
// the first significant digit stands once the exponent has moved the point.
bool IsUnderflow(std::string_view text) {
  // lead is the power of ten of the first significant digit, with the number seen as 0.d... times
  // ten to the lead. "123e400" has lead 3 and a sum of 403, so it is too large; "0.001e-400" has
  // lead -2 and a sum of -402, so it underflows.
  long exponent = 0, lead = 0;
  bool point = false, significant = false;
  std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
    } else if (!significant && text[i] == '0') {
      if (point) --lead;
    } else {
      significant = true;
      if (!point) ++lead;
    }
  }
  if (i + 1 < text.size()) {
    const bool negative = text[i + 1] == '-';
    // The exponent is capped so that it stops growing however many digits the file gives.
    for (std::size_t k = i + (text[i + 1] == '-' || text[i + 1] == '+' ? 2 : 1); k < text.size(); ++k)
      exponent = std::min(exponent * 10 + (text[k] - '0'), 1000000000L);
    if (negative) exponent = -exponent;
  }
  // Only numbers far outside the range of double get here, so the sign of the sum is enough to
  // tell them apart.
  return lead + exponent <= 0;
}

bool ParseNumber(std::string_view text, double& out) {
  text = Trim(text);
  if (text.empty()) return false;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12px" stops at the p and is refused.
  if (end != text.data() + text.size()) return false;
  if (fault == std::errc::result_out_of_range && IsUnderflow(text)) {
    // from_chars leaves out unchanged when the result is out of range, so the 0 has to be stored
    // here.
    out = 0;
    return true;
  }
  return fault == std::errc();
}

// Fills value in place. An element with none of the names below keeps Kind::Other and is no error,
// so a list with dates or data still reads.
bool Convert(pugi::xml_node node, int depth, PlistValue& value, ReadError& error) {
  // Bounds the recursion, and with it the stack a file can use. The root has depth 0, so depth 32
  // is still read and 33 refused.
  if (depth > kMaxPlistDepth)
    return Fail(error, 0, "the property list nests more than " + std::to_string(kMaxPlistDepth) + " levels deep");
  const std::string_view name = node.name();
  using Kind = PlistValue::Kind;
  if (name == "string" || name == "key") {
    value.kind = Kind::String;
    value.text = node.text().get();
  } else if (name == "real" || name == "integer") {
    value.kind = name == "real" ? Kind::Real : Kind::Integer;
    if (!ParseNumber(node.text().get(), value.number))
      return Fail(error, 0, "<" + std::string(name) + "> " + Quote(node.text().get()) + " is not a number");
  } else if (name == "true" || name == "false") {
    value.kind = Kind::Boolean;
    value.number = name == "true" ? 1 : 0;
  } else if (name == "array") {
    value.kind = Kind::Array;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      value.items.emplace_back();
      // The new item is converted where it stands. The reference from back() stays valid because
      // the deeper calls add to that item's vectors, not to this one.
      if (!Convert(child, depth + 1, value.items.back(), error)) return false;
    }
  } else if (name == "dict") {
    value.kind = Kind::Dict;
    // <key> and the element after it, in turn.
    for (pugi::xml_node key = node.child("key"); key; key = key.next_sibling("key")) {
      pugi::xml_node item = key.next_sibling();
      while (item && item.type() != pugi::node_element) item = item.next_sibling();
      // Two keys in a row mean that the first has no value; without this test the second <key>
      // would be taken for it.
      if (!item || std::string_view(item.name()) == "key")
        return Fail(error, 0, "the key " + Quote(key.text().get()) + " has no value");
      value.keys.emplace_back(key.text().get());
      value.items.emplace_back();
      if (!Convert(item, depth + 1, value.items.back(), error)) return false;
    }
  }
  return true;
}

}  // namespace

bool ReadXmlPlist(std::string_view content, PlistValue& root, ReadError& error) {
  pugi::xml_document document;
  // No DTD is read and no entity but XML's own is expanded.
  const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size(), pugi::parse_default);
  if (!parsed)
    return Fail(error, LineAt(content, static_cast<std::size_t>(parsed.offset)),
                std::string("XML syntax error: ") + parsed.description());
  // Without a <plist>, pugixml gives a null node whose children are null too, so that case also
  // ends at the message below.
  pugi::xml_node top = document.child("plist").first_child();
  while (top && top.type() != pugi::node_element) top = top.next_sibling();
  if (!top) return Fail(error, 0, "a property list <plist><dict> wanted");
  return Convert(top, 0, root, error);
}

}  // namespace formats
