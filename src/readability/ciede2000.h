// CIEDE2000, the CIE's colour difference of 2000: about 1 for a difference
// just seen side by side, above 10 for colours plainly not the same.
#pragma once
#include "readability/cielab.h"

namespace readability {

// With the parametric factors kL, kC, kH all 1, as for most viewing.
double Ciede2000(const Lab& first, const Lab& second);

}  // namespace readability
