// Hostile binary property lists: whatever the bytes, the reader stays
// inside them, and what it reads nests no deeper than the limit and holds
// no more values than the budget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/binary_plist.h"
#include "fuzz_check.h"

namespace {

// The deepest nesting of a value and the values in it.
void Measure(const formats::PlistValue& value, int depth, int& deepest, std::size_t& count) {
  ++count;
  if (depth > deepest) deepest = depth;
  // A dictionary's keys are values of the list too.
  count += value.keys.size();
  for (const formats::PlistValue& item : value.items) Measure(item, depth + 1, deepest, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  formats::PlistValue root;
  formats::ReadError error;
  if (!formats::ReadBinaryPlist(content, root, error)) {
    FUZZ_CHECK(!error.what.empty());
    return 0;
  }
  int deepest = 0;
  std::size_t count = 0;
  Measure(root, 0, deepest, count);
  FUZZ_CHECK(deepest <= formats::kMaxPlistDepth + 1);
  FUZZ_CHECK(count <= formats::kMaxPlistValues);
  return 0;
}
