/*
 * Parses YAML text into one libyaml document and looks up nodes in it. Load scans the raw text for
 * flow nesting first, and text that is too deep is refused before a parser exists; failures reach
 * the caller's ReadError as a line and words. Root, Find and Scalar then read the tree Load left
 * in document_, so node pointers must not outlive this object. loaded_ records that there is a
 * tree, and both Root and the destructor depend on it.
 */
#include "formats/yaml_document.h"

#include "formats/text_lines.h"

namespace formats {

YamlDocument::~YamlDocument() {
  if (loaded_) yaml_document_delete(&document_);
}

namespace {

constexpr int kMaxFlowDepth = 64;

// How deep [ and { nest outside quotes and comments, with the line of the
// deepest. libyaml's scanner takes time in the square of this depth.
int FlowDepth(std::string_view content, int& line) {
  int depth = 0, deepest = 0, at = 1;
  char quote = 0;
  bool comment = false;
  for (char c : content) {
    if (c == '\n') {
      ++at, comment = false;
      if (quote == '\'') quote = 0;  // a plain scalar's apostrophe, not a quote
      continue;
    }
    if (comment) continue;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '#') {
      comment = true;
    } else if (c == '[' || c == '{') {
      // The line moves only with a new maximum, so it names the first place that deep. For
      // [[1],[2]] the depth runs 1, 2, 1, 2, 1, 0 and the result is 2.
      if (++depth > deepest) deepest = depth, line = at;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

bool YamlDocument::Load(std::string_view content, ReadError& error) {
  int deepLine = 0;
  if (FlowDepth(content, deepLine) > kMaxFlowDepth)
    return Fail(error, deepLine, "YAML nested more than " + std::to_string(kMaxFlowDepth) + " levels deep");
  yaml_parser_t parser;
  if (!yaml_parser_initialize(&parser)) return Fail(error, 0, "out of memory for the YAML parser");
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(content.data()), content.size());
  loaded_ = yaml_parser_load(&parser, &document_) != 0;
  if (!loaded_) {
    std::string what = "YAML syntax error: ";
    what += parser.problem ? parser.problem : "not YAML";
    if (parser.context) what += std::string(" ") + parser.context;
    // libyaml counts lines from 0, people from 1.
    Fail(error, static_cast<int>(parser.problem_mark.line) + 1, what);
  }
  // The document owns its nodes, so the tree outlives the parser.
  yaml_parser_delete(&parser);
  return loaded_;
}

const yaml_node_t* YamlDocument::Root() { return loaded_ ? yaml_document_get_root_node(&document_) : nullptr; }

const yaml_node_t* YamlDocument::Find(const yaml_node_t* mapping, std::string_view key) {
  if (!IsMapping(mapping)) return nullptr;
  for (const yaml_node_pair_t* pair = mapping->data.mapping.pairs.start; pair < mapping->data.mapping.pairs.top;
       ++pair) {
    // A key that is not a scalar gives no name and is passed over; of duplicate keys the first
    // wins.
    const auto name = Scalar(yaml_document_get_node(&document_, pair->key));
    if (name && *name == key) return yaml_document_get_node(&document_, pair->value);
  }
  return nullptr;
}

std::optional<std::string> YamlDocument::Scalar(const yaml_node_t* node) {
  if (!node || node->type != YAML_SCALAR_NODE) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(node->data.scalar.value), node->data.scalar.length);
}

}  // namespace formats
