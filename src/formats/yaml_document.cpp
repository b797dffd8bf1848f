#include "formats/yaml_document.h"

#include "formats/text_lines.h"

namespace formats {

YamlDocument::~YamlDocument() {
  if (loaded_) yaml_document_delete(&document_);
}

namespace {

// What libyaml spends more than linear time on, bounded: its scanner
// looks at every open flow level at each token (time in the square of
// the depth), its loader compares each anchor and each alias with every
// anchor before it, and its parser each %TAG directive with the ones
// before and each tag with all of them. Far above what any theme or
// configuration holds.
constexpr int kMaxDepth = 64;
constexpr int kMaxAnchors = 256;
constexpr int kMaxAliases = 4096;
constexpr int kMaxTagDirectives = 64;

// Counts them with libyaml's own scanner, so they are found wherever
// libyaml finds them, and stops at the first past its limit: the scanner
// looks at most a line or 1024 characters ahead, so it never holds more
// than that many open levels. A syntax error is left for the loader to
// report.
bool WithinLimits(std::string_view content, ReadError& error) {
  yaml_parser_t parser;
  if (!yaml_parser_initialize(&parser)) return Fail(error, 0, "out of memory for the YAML parser");
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(content.data()), content.size());
  int flow = 0, block = 0, anchors = 0, aliases = 0, tagDirectives = 0;
  std::string problem;
  int line = 0;
  for (bool more = true; more && problem.empty();) {
    yaml_token_t token;
    if (!yaml_parser_scan(&parser, &token)) break;
    line = static_cast<int>(token.start_mark.line) + 1;
    switch (token.type) {
      case YAML_FLOW_SEQUENCE_START_TOKEN:
      case YAML_FLOW_MAPPING_START_TOKEN:
        if (++flow > kMaxDepth) problem = "YAML nested more than " + std::to_string(kMaxDepth) + " levels deep";
        break;
      case YAML_FLOW_SEQUENCE_END_TOKEN:
      case YAML_FLOW_MAPPING_END_TOKEN:
        if (flow > 0) --flow;
        break;
      case YAML_BLOCK_SEQUENCE_START_TOKEN:
      case YAML_BLOCK_MAPPING_START_TOKEN:
        if (++block > kMaxDepth) problem = "YAML nested more than " + std::to_string(kMaxDepth) + " levels deep";
        break;
      case YAML_BLOCK_END_TOKEN:
        if (block > 0) --block;
        break;
      case YAML_ANCHOR_TOKEN:
        if (++anchors > kMaxAnchors) problem = "YAML with more than " + std::to_string(kMaxAnchors) + " anchors (&)";
        break;
      case YAML_ALIAS_TOKEN:
        if (++aliases > kMaxAliases) problem = "YAML with more than " + std::to_string(kMaxAliases) + " aliases (*)";
        break;
      case YAML_TAG_DIRECTIVE_TOKEN:
        if (++tagDirectives > kMaxTagDirectives)
          problem = "YAML with more than " + std::to_string(kMaxTagDirectives) + " %TAG directives";
        break;
      case YAML_STREAM_END_TOKEN:
      case YAML_NO_TOKEN: more = false; break;
      default: break;
    }
    yaml_token_delete(&token);
  }
  yaml_parser_delete(&parser);
  return problem.empty() || Fail(error, line, problem);
}

}  // namespace

bool YamlDocument::Load(std::string_view content, ReadError& error) {
  if (!WithinLimits(content, error)) return false;
  yaml_parser_t parser;
  if (!yaml_parser_initialize(&parser)) return Fail(error, 0, "out of memory for the YAML parser");
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(content.data()), content.size());
  loaded_ = yaml_parser_load(&parser, &document_) != 0;
  if (!loaded_) {
    std::string what = "YAML syntax error: ";
    what += parser.problem ? parser.problem : "not YAML";
    if (parser.context) what += std::string(" ") + parser.context;
    Fail(error, static_cast<int>(parser.problem_mark.line) + 1, what);
  }
  yaml_parser_delete(&parser);
  return loaded_;
}

const yaml_node_t* YamlDocument::Root() { return loaded_ ? yaml_document_get_root_node(&document_) : nullptr; }

const yaml_node_t* YamlDocument::Find(const yaml_node_t* mapping, std::string_view key) {
  if (!IsMapping(mapping)) return nullptr;
  // A key given twice counts as the last one given. Keys are compared where
  // they lie: one scalar can be the key of every pair through aliases.
  const yaml_node_t* found = nullptr;
  for (const yaml_node_pair_t* pair = mapping->data.mapping.pairs.start; pair < mapping->data.mapping.pairs.top;
       ++pair) {
    const yaml_node_t* name = yaml_document_get_node(&document_, pair->key);
    if (name && name->type == YAML_SCALAR_NODE &&
        std::string_view(reinterpret_cast<const char*>(name->data.scalar.value), name->data.scalar.length) == key)
      found = yaml_document_get_node(&document_, pair->value);
  }
  return found;
}

std::optional<std::string> YamlDocument::Scalar(const yaml_node_t* node) {
  if (!node || node->type != YAML_SCALAR_NODE) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(node->data.scalar.value), node->data.scalar.length);
}

}  // namespace formats
