// YAML through libyaml's document loader, with its errors as a line and
// words. (libyaml, not yaml-cpp: yaml-cpp's archive would start the C++
// streams and build its tables before main in every run of the program.)
#pragma once
#include <yaml.h>

#include <optional>
#include <string>
#include <string_view>

#include "formats/format.h"

namespace formats {

class YamlDocument {
 public:
  YamlDocument() = default;
  ~YamlDocument();
  YamlDocument(const YamlDocument&) = delete;
  YamlDocument& operator=(const YamlDocument&) = delete;

  // The first document of the stream; false with the error's line and words,
  // also for a stream nested or aliased past what libyaml reads in linear
  // time.
  [[nodiscard]] bool Load(std::string_view content, ReadError& error);

  // Null when the stream is empty.
  const yaml_node_t* Root();
  // The value of key in a mapping (of its last pair with that key); null
  // when node is no mapping or lacks it.
  const yaml_node_t* Find(const yaml_node_t* mapping, std::string_view key);
  // A scalar's text; empty when node is null or no scalar.
  static std::optional<std::string> Scalar(const yaml_node_t* node);
  static bool IsMapping(const yaml_node_t* node) { return node && node->type == YAML_MAPPING_NODE; }
  static int Line(const yaml_node_t* node) { return node ? static_cast<int>(node->start_mark.line) + 1 : 0; }

 private:
  yaml_document_t document_{};
  bool loaded_ = false;
};

}  // namespace formats
