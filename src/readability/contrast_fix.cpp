#include "readability/contrast_fix.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "readability/ciede2000.h"
#include "readability/cielab.h"
#include "readability/oklab.h"

namespace readability {

namespace {

// How far a fixed colour's chroma may be from the one its lightness is
// meant to have: about what rounding each channel to 8 bits moves it.
constexpr double kChromaSlack = 0.005;
// The 8-bit values tried round a point of the path, on each channel.
constexpr int kWindow = 4;
constexpr double kScanStep = 1.0 / 256;
constexpr double kSearchStep = 1.0 / 512;
// Steps further along the path that may still hold a smaller change than
// the first step that held one.
constexpr int kStepsAfterFirstFit = 2;

struct Eight {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const Eight&, const Eight&) = default;
};

LinearRgb LinearOf(const Eight& e) { return {DecodeEight(e.red), DecodeEight(e.green), DecodeEight(e.blue)}; }

// One colour's way to the minimum: its hue and chroma kept and only its
// lightness moved, the chroma lowered where the gamut is narrower there.
class LightnessPath {
 public:
  explicit LightnessPath(const Oklch& start) : start_(start), gray_(start.chroma < kGrayChroma) {}

  double Chroma(double lightness) const { return gray_ ? 0 : GamutChroma(lightness, start_.hue, start_.chroma); }

  LinearRgb At(double lightness) const {
    return ClipToGamut(OklabToLinear(ToOklab({lightness, Chroma(lightness), start_.hue})));
  }

  bool Holds(const Oklch& lch) const {
    if (gray_) return lch.chroma < kGrayChroma;
    const bool keepsHue = HueDistance(lch.hue, start_.hue) <= kHueTolerance;
    // One that kept its chroma needs no look for the gamut's edge, the
    // slow part.
    if (keepsHue && std::fabs(lch.chroma - start_.chroma) <= kChromaSlack) return true;
    const double target = Chroma(lch.lightness);
    if (std::fabs(lch.chroma - target) > kChromaSlack) return false;
    return keepsHue || target < kGrayChroma;
  }

 private:
  Oklch start_;
  bool gray_;
};

struct Goal {
  double ground = 0;  // the ground's luminance
  double minimum = kBodyTextContrast;

  bool Passes(const LinearRgb& linear) const { return ContrastRatio(RelativeLuminance(linear), ground) >= minimum; }
};

bool CanReach(const Goal& goal) {
  return std::max(ContrastRatio(1, goal.ground), ContrastRatio(0, goal.ground)) >= goal.minimum;
}

// Lighter on a dark ground, darker on a light one. A ground is dark where
// white stands out on it more than black, so where that way cannot reach
// the minimum the other cannot either.
bool GoesLighter(const Goal& goal) { return ContrastRatio(1, goal.ground) >= ContrastRatio(0, goal.ground); }

// The lightness nearest the start, on the way given, whose path colour
// passes: scanned, then narrowed by bisection.
double FirstPassingLightness(const LightnessPath& path, const Goal& goal, double start, bool lighter) {
  const double end = lighter ? 1 : 0;
  const double step = lighter ? kScanStep : -kScanStep;
  double failing = start, passing = end;
  for (;;) {
    const double next = lighter ? std::min(failing + step, end) : std::max(failing + step, end);
    if (goal.Passes(path.At(next))) {
      passing = next;
      break;
    }
    if (next == end) return end;
    failing = next;
  }
  for (int i = 0; i < 40; ++i) {
    const double mid = (failing + passing) / 2;
    (goal.Passes(path.At(mid)) ? passing : failing) = mid;
  }
  return passing;
}

// The 8-bit colour that passes, holds the path and changes the lightness
// least of those tried. Rounding to 8 bits can turn a hue by more than
// the tolerance or lose the minimum, so the values round a point of the
// path are all tried, not only the nearest.
class Search {
 public:
  Search(const LightnessPath& path, const Goal& goal, double startLightness)
      : path_(path), goal_(goal), start_(startLightness) {}

  void TryAround(const LinearRgb& point) {
    const color::Rgb encoded = FromLinear(point);
    const double centre[3] = {encoded.red * 255, encoded.green * 255, encoded.blue * 255};
    int low[3], high[3];
    for (int i = 0; i < 3; ++i) {
      low[i] = std::max(0, static_cast<int>(std::ceil(centre[i] - kWindow)));
      high[i] = std::min(255, static_cast<int>(std::floor(centre[i] + kWindow)));
    }
    for (int r = low[0]; r <= high[0]; ++r)
      for (int g = low[1]; g <= high[1]; ++g)
        for (int b = low[2]; b <= high[2]; ++b) Try({r, g, b});
  }

  // Steps to a neighbour one unit away on any channels while that changes
  // the lightness less, so that no single step back would still pass.
  void Descend() {
    while (best_) {
      const Eight from = *best_;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dg = -1; dg <= 1; ++dg)
          for (int db = -1; db <= 1; ++db) {
            const Eight next = {from.red + dr, from.green + dg, from.blue + db};
            if (next.red < 0 || next.red > 255 || next.green < 0 || next.green > 255 || next.blue < 0 ||
                next.blue > 255)
              continue;
            Try(next);
          }
      if (*best_ == from) return;
    }
  }

  const std::optional<Eight>& Best() const { return best_; }

 private:
  void Try(const Eight& e) {
    const LinearRgb linear = LinearOf(e);
    if (!goal_.Passes(linear)) return;
    const Oklch lch = ToOklch(LinearToOklab(linear));
    const double change = std::fabs(lch.lightness - start_);
    if (best_ && change >= bestChange_) return;
    if (!path_.Holds(lch)) return;
    best_ = e;
    bestChange_ = change;
  }

  const LightnessPath& path_;
  const Goal& goal_;
  double start_;
  std::optional<Eight> best_;
  double bestChange_ = 0;
};

Eight FixOne(const color::Rgb& rgb, const Goal& goal) {
  const bool lighter = GoesLighter(goal);
  if (!CanReach(goal)) return lighter ? Eight{255, 255, 255} : Eight{0, 0, 0};
  const Oklch start = ToOklch(LinearToOklab(ToLinear(rgb)));
  const LightnessPath path(start);
  Search search(path, goal, start.lightness);
  const double end = lighter ? 1 : 0;
  double lightness = FirstPassingLightness(path, goal, start.lightness, lighter);
  for (int stepsAfterFit = 0;;) {
    search.TryAround(path.At(lightness));
    if (search.Best() && stepsAfterFit++ == kStepsAfterFirstFit) break;
    if (lightness == end) break;
    lightness = lighter ? std::min(lightness + kSearchStep, end) : std::max(lightness - kSearchStep, end);
  }
  search.Descend();
  // The path ends in white or black, which hold and, the ground allowing
  // the minimum, pass; so one is always found.
  return search.Best().value_or(lighter ? Eight{255, 255, 255} : Eight{0, 0, 0});
}

}  // namespace

bool KeepsHueAndChroma(const color::Rgb& before, const color::Rgb& after) {
  const LightnessPath path(ToOklch(LinearToOklab(ToLinear(before))));
  return path.Holds(ToOklch(LinearToOklab(ToLinear(after))));
}

ContrastFix FixContrast(const TextColors& colors, double minimum) {
  ContrastFix fix{colors, {}};
  const Goal goal = {RelativeLuminance(Ground(colors)), minimum};
  for (int slot = 1; slot <= kForegroundSlot; ++slot) {
    if (slot == kForegroundSlot && !colors.foreground) break;
    const color::Rgb& before = InSlot(colors, slot);
    if (goal.Passes(ToLinear(before))) continue;
    const Eight fixed = FixOne(before, goal);
    const color::Rgb after = color::FromChannels(fixed.red, fixed.green, fixed.blue, 8);
    InSlot(fix.colors, slot) = after;
    fix.changes.push_back({slot, before, after, Ciede2000(SrgbToLab(before), SrgbToLab(after)), CanReach(goal)});
  }
  return fix;
}

}  // namespace readability
