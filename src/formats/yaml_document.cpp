#include "formats/yaml_document.h"

#include <string>

#include "formats/text_lines.h"

namespace formats {

std::optional<YAML::Node> ParseYaml(std::string_view content, ReadError& error) {
  try {
    return YAML::Load(std::string(content));
  } catch (const YAML::Exception& e) {
    Fail(error, e.mark.line >= 0 ? e.mark.line + 1 : 0, "YAML syntax error: " + e.msg);
    return std::nullopt;
  }
}

std::optional<std::string> ScalarAt(const YAML::Node& node, const char* key) {
  try {
    if (!node.IsMap()) return std::nullopt;
    const YAML::Node value = node[key];
    if (!value || !value.IsScalar()) return std::nullopt;
    return value.Scalar();
  } catch (const YAML::Exception&) {
    return std::nullopt;
  }
}

}  // namespace formats
