// Host paths typed by people who think in DOS names: "gray.pal" for
// "GRAY.PAL".
#pragma once
#include <string>

namespace dos {

// The path with each part that does not exist as written replaced by the one
// entry of its folder that matches it in any ASCII case. A part with no such
// entry, or with several, stays as written, so opening the result fails as
// the name given would.
std::string HostPathInAnyCase(const std::string& path);

}  // namespace dos
